// The "Enter Outside Lab Data" page of Enter Information: the INR and HCT an outside lab reported,
// and how to reach that lab.
#pragma once

#include "FlowsheetRecord.h"

#include <QDate>
#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TOutsideLabPage : public QWidget {
    Q_OBJECT
public:
    explicit TOutsideLabPage(QWidget *parent = nullptr);

    void SetEntryDate(QDate entryDate);
    // True when the last visit's INR came from an outside lab, which is then shown.
    bool ShowLastVisit(const TFlowEntry &last);
    void RestoreTempSavedEntry(const TFlowEntry &saved, const TFlowEntry &last);
    // The entry names an outside lab.
    bool NamesOutsideLab() const;
    // An outside value has been accepted with "OK" (OutsideLabEntered).
    bool OutsideLabEntered() const { return FOutsideLabEntered; }
    // The outside INR is older than the last one: "Add as historical entry?"
    void AskHistorical();
    bool HistoricalQuestionOpen() const;
    // The lab's date, name, phone and fax as entered.
    QDate LabDate() const;
    QString LabLocation() const;
    QString LabPhone() const;
    QString LabFax() const;
    // The user keeps the newer HCT on record: the outside one is emptied.
    void DiscardHct();
    // The typed INR and HCT in the record's form of numbers, whatever the workstation's.
    QString Inr() const;
    QString Hct() const;

signals:
    // The values passed the page's checks (either may be empty, not both); the window puts them
    // on the banner and in the "Last HCT" box, or asks about them.
    void outsideLabAccepted(QDate date, const QString &inr, const QString &hct); // Inr(), Hct()
    // The user settled on a past INR, or turned the question down; the Exit page follows.
    void pastInrChosen(bool past);
    // The outside value is cancelled: the entry-complete notice is shown and the banner gets
    // its last INR back.
    void outsideLabCancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowLabContact(const TFlowEntry &entry);
    void btnOLDOKClick();
    bool InrLooksRight();
    void btnOLDCancelClick();
    void btnHistYesClick();
    void btnHistNoClick();

    bool FOutsideLabEntered = false;

    QLineEdit *edtOLDINR;
    QDateEdit *dtpOLD;
    QLineEdit *edtOLDLoc;
    QLineEdit *edtOLDPhone;
    QLineEdit *edtOLDFax;
    QLineEdit *edtOLDHCT;
    QPushButton *btnOLDOK;
    QPushButton *btnOLDCancel;
    QWidget *pnlHistorical;
    QLabel *lblHistorical;
    QPushButton *btnHistYes;
    QPushButton *btnHistNo;
};
