// The "New Flow Sheet Entry" page of Enter Information: the week's dosing in tablets and
// milligrams, the pill strength, the HCT, the patient notice and the entry's comments.
#pragma once

#include "DosingSeed.h"
#include "FlowsheetRecord.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TQXComboBox;

class TNewEntryPage : public QWidget {
    Q_OBJECT
public:
    explicit TNewEntryPage(QWidget *parent = nullptr);

    void ShowDosing(const TDosingSeed &seed);
    void RestoreTempSavedEntry(const TFlowEntry &saved, const TFlowEntry &last);
    void EnterNewPatientMode(const TDosingSeed &seed);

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
};
