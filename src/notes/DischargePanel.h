// The reasons of a discharge note: four boxes of which one is ticked, each with the inputs its
// opening text needs. The panel says when its reason allows the note to be signed.
#pragma once

#include "DischargeText.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TDischargePanel : public QWidget {
    Q_OBJECT
public:
    explicit TDischargePanel(QWidget *parent = nullptr);

    // The "on" date starts at today; every box is unticked and every input empty.
    void Open(QDate today);
    void UncheckAll();
    EDischargeReason Reason() const;
    TDischargeReasonInputs Inputs(const QString &ClinicName) const;

    QLabel *lblDCSelect;
    QCheckBox *ckbPMove;
    QLineEdit *edtPMove;
    QCheckBox *ckbPViol;
    QCheckBox *ckbPtDC;
    QLineEdit *edtPDC;
    QLabel *lblDCOn;
    QDateEdit *dtpDC;
    QLabel *lblDCFor;
    QPlainTextEdit *memDC;
    QCheckBox *ckbOther;

signals:
    // The sign button follows the reason's inputs.
    void signingAllowed(bool allowed);
    // "D/C'd by" was unticked: the note's text is put away with it.
    void discontinuationWithdrawn();

private:
    void ReasonToggled(QCheckBox *box, bool checked);
    void ShowDiscontinuationInputs(bool shown);
    void InputChanged(QCheckBox *owner);
    QList<QCheckBox *> ReasonBoxes() const { return {ckbPMove, ckbPViol, ckbPtDC, ckbOther}; }
};
