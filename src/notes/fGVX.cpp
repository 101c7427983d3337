/*
 * Shows a patient's disabilities beside the visit questions and collects the answers into an
 * object owned by the caller. Either initialize or Prepare must run before the dialog is shown,
 * since the OK check uses the conditions stored there. AskServiceConnection then repeats the
 * dialog until the answers are complete or the user cancels.
 */
#include "fGVX.h"

#include "MessageBox.h"
#include "ServiceConnectionCalls.h"
#include "fGVXVisitRelated.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// FGVXData is a reference, so the caller's object must outlive the dialog. The window flags leave
// a title bar without a close button.
TfrmGVX::TfrmGVX(TGVXData &GVXData, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FGVXData(GVXData) {
    setObjectName(QStringLiteral("frmGVX"));
    setWindowTitle(QStringLiteral("Service Connection"));
    memSvcConn = new QPlainTextEdit(this);
    memSvcConn->setObjectName(QStringLiteral("memSvcConn"));
    memSvcConn->setAccessibleName(QStringLiteral("Service connected disabilities"));
    memSvcConn->setReadOnly(true);
    memSvcConn->setFrameShape(QFrame::NoFrame);
    memSvcConn->setTabChangesFocus(true);
    // The box sits on the dialog like printed text.
    memSvcConn->setBackgroundRole(QPalette::Window);
    memSvcConn->viewport()->setAutoFillBackground(false);
    fraVisitRelated = new TfraVisitRelated(this);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setToolTip(QStringLiteral("Click to Accept changes"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setToolTip(QStringLiteral("Click to Cancel Changes"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmGVX::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    body->addWidget(memSvcConn, 1);
    body->addWidget(fraVisitRelated);
    layout->addLayout(body, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // The fixed size follows the layout's size hint, so this minimum keeps the text box from
    // getting too narrow.
    memSvcConn->setMinimumWidth(240);
    // A fixed frame: the dialog keeps the size its contents need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The old text goes first, so it is not left standing while the server is asked.
void TfrmGVX::initialize(const QString &PtId, const QString &EncDt, const QString &EncLoc) {
    memSvcConn->clear();
    const QStringList disabilities = FetchServiceConnectedDisabilities(PtId);
    Prepare(disabilities, FetchServiceConditions(PtId, EncDt, EncLoc));
}

void TfrmGVX::Prepare(const QStringList &disabilities, const TSCConditions &conditions) {
    memSvcConn->setPlainText(disabilities.join(u'\n'));
    // Kept for btnOKClick, which must check the same conditions the frame was given.
    SCConditions = conditions;
    fraVisitRelated->InitAllow(conditions);
    fraVisitRelated->InitRelated(FGVXData);
}

// The answers are written to FGVXData before the check because the check reads them from there; an
// incomplete set is therefore stored too. done(Retry) closes the dialog with a result that is
// neither Accepted nor Rejected.
void TfrmGVX::btnOKClick() {
    fraVisitRelated->GetRelated(FGVXData);
    if (const auto unanswered = FirstUnansweredQuestion(SCConditions, FGVXData)) {
        ShowMessageBox(unanswered->text, unanswered->caption, MessageFlags::IconWarning);
        done(Retry);
        return;
    }
    accept();
}

// Starting from Retry makes the first showing happen. OK with an open question gives 2 and shows
// the same dialog again with its widgets untouched; complete answers give 1 and return true,
// Cancel gives 0 and returns false.
bool AskServiceConnection(TfrmGVX &dialog) {
    int result = TfrmGVX::Retry;
    while (result == TfrmGVX::Retry)
        result = dialog.exec();
    return result == QDialog::Accepted;
}
