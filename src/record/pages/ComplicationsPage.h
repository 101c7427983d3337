// The "Complications" page of Enter Information: a bleed or clot, its date and a comment, filed
// with the visit or on its own.
#pragma once

#include "ComplicationText.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;

class TComplicationsPage : public QWidget {
    Q_OBJECT
public:
    explicit TComplicationsPage(QWidget *parent = nullptr);
    // The visit is filed with its complications: they cannot be filed alone any more.
    void AllowFilingAlone(bool allowed);

    void ShowToday();
    // A new patient's complication waits until the patient is in the file.
    void EnterNewPatientMode();
    // The ticks, date and comment as they stand.
    TComplicationBoxes Boxes() const;

signals:
    // "File complication and E&XIT".
    void fileAloneClicked();
    // The complication is settled: the entry-complete notice is shown.
    void complicationSettled();

private:
    // "Other (add comment)" and the thrombotic event want the comment.
    void CommentedBoxToggled(bool checked);
    void ckbCCToggled(bool checked);
    void btnCompFileClick();
    void btnCompCancelClick();

    QCheckBox *ckbMCH;
    QCheckBox *ckbMCtran;
    QCheckBox *ckbMChgb;
    QCheckBox *ckbMCR;
    QCheckBox *ckbMCDeath;
    QCheckBox *ckbMCOther;
    QCheckBox *ckbMinorC;
    QCheckBox *ckbTT;
    QDateEdit *dtpComp;
    QCheckBox *ckbCC;
    QPlainTextEdit *memMCother;
    QPushButton *btnCompFile;
    QPushButton *btnCompCancel;
    QPushButton *btnCompExit;
};
