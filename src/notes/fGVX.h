// "Service Connection": asks whether the visit was related to the patient's service-connected
// condition or to one of the exposures the server tracks, for the questions that apply.
#pragma once

#include "ServiceConnection.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TfraVisitRelated;

class TfrmGVX : public QDialog {
    Q_OBJECT
public:
    // What OK gives when a question that applies is still unanswered: the caller shows the
    // dialog again, as the user left it.
    enum { Retry = 2 };

    // The answers object lives as long as the program: a second completion shows its answers.
    explicit TfrmGVX(TGVXData &GVXData, QWidget *owner = nullptr);

    // Asks the server for the patient's disabilities and the questions that apply to this visit.
    void initialize(const QString &PtId, const QString &EncDt, const QString &EncLoc);
    // The dialog shows these disabilities and asks these questions.
    void Prepare(const QStringList &disabilities, const TSCConditions &conditions);

    // The conditions of the last preparation; AskAny says whether the dialog is needed at all.
    TSCConditions SCConditions;

    QPlainTextEdit *memSvcConn;
    TfraVisitRelated *fraVisitRelated;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    void btnOKClick();

    TGVXData &FGVXData;
};

// Shows the dialog until it closes with OK or Cancel; true for OK.
bool AskServiceConnection(TfrmGVX &dialog);
