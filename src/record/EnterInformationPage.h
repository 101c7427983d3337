// The "Enter Information" page and its inner pages: the outside lab's INR, the new flow sheet
// entry with the week's dosing, complications, and the notice that the entry is complete.
#pragma once

#include "DosingSeed.h"
#include "FlowsheetRecord.h"

#include <QDate>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TQXComboBox;

class TEnterInformationPage : public QWidget {
    Q_OBJECT
public:
    explicit TEnterInformationPage(QWidget *parent = nullptr);

    void ShowInnerPage(QWidget *innerPage);
    // The outside-lab page when the entry's INR came from an outside lab, else the new entry.
    void ShowStartingInnerPage();
    void SetEntryDate(QDate entryDate);
    // The last visit's lab and dosing are where the new entry starts.
    void ShowLastVisit(const TFlowEntry &last);
    void ShowDosing(const TDosingSeed &seed);
    void RestoreTempSavedEntry(const TFlowEntry &saved, const TFlowEntry &last);
    void EnterNewPatientMode(const TDosingSeed &seed);

    QTabWidget *pcInfo;
    QWidget *tsOLD;
    QWidget *tsNewFSEntry;
    QWidget *tsComplications;
    QWidget *tsHidden;
    QLineEdit *edtOLDLoc;
    QLineEdit *edtOLDPhone;
    QLineEdit *edtOLDFax;
    QLineEdit *edtOLDINR;
    QDateEdit *dtpOLD;
    QLabel *lblNewEntry;
    QGroupBox *gbxDosing;
    QLineEdit *edtCT[7]; // tablets, Sunday to Saturday: edtCTSun .. edtCTSat
    QLineEdit *edtCM[7]; // milligrams: edtCMSun .. edtCMSat
    QLineEdit *edtTotT;
    QLineEdit *edtTotM;
    QLabel *lblPS;
    TQXComboBox *cboPS;
    QCheckBox *ckbTWD;
    QLineEdit *edtHCT;
    QLineEdit *edtPN;
    QGroupBox *pnlNewComments;
    QPlainTextEdit *memNewComments;
    QPushButton *btnUpdate;
    QDateEdit *dtpComp;
    QPushButton *btnCompExit;
    QLabel *lblHiddenDone;

private:
    QWidget *CreateOutsideLabPage();
    QWidget *CreateNewEntryPage();
    QWidget *CreateComplicationsPage();
    QWidget *CreateEntryCompletePage();
    void ShowLabContact(const TFlowEntry &entry);
};
