// The window's side of pending consults: looked for once the intake note is signed, offered on
// the "Exit" page, and resolved with the note (or left) before the window closes.
#include "fAnticoagulator.h"

#include "ConsultPanel.h"
#include "ExitPage.h"
#include "MessageBox.h"
#include "Trpcb.h"
#include "VisitServiceCalls.h"
#include "VisitServices.h"

#include <QListWidget>

void TfrmAnticoagulate::LookForPendingConsults() {
    if (Params.ConsultsEnabled == 0)
        return;
    QStringList lines;
    try {
        lines = FetchPendingConsults(Session.PatientIEN, Params.ConsultService);
    } catch (const EBrokerError &error) {
        // The note is filed whatever happens here; the consults can be resolved another time.
        ShowMessageBox(error.Message, QStringLiteral("Pending Consult(s)"), MessageFlags::IconWarning);
    }
    ConsultPanel->ShowConsults(lines);
    if (lines.isEmpty())
        return;
    if (ShowMessageBox(QStringLiteral("There are pending anticoagulation consults.\r\nDo you want to resolve "
                                      "with the same note?"),
                       QStringLiteral("Pending Consult(s)"),
                       MessageFlags::YesNo | MessageFlags::IconQuestion) == MessageButton::No) {
        // Not resolving now: nothing keeps the window open once the visit is filed.
        ConsultPanel->ShowConsults({});
        return;
    }
    ShowPage(ExitPage);
    ConsultPanel->ShowOverPage();
    ConsultPanel->lbxConsult->setFocus();
}

bool TfrmAnticoagulate::ConsultsWaiting() const {
    return !ConsultPanel->Lines().isEmpty();
}

void TfrmAnticoagulate::ResolveConsult(const QString &line) {
    QString answer;
    try {
        answer = CompleteConsult(ConsultIdOf(line), NoteIEN, Session.ProviderIEN);
    } catch (const EBrokerError &error) {
        answer = QStringLiteral("0^") + error.Message;
    }
    if (ConsultCompleted(answer)) {
        ShowMessageBox(QStringLiteral("Consult completed; alert sent."), QStringLiteral("Consult Complete"),
                       MessageFlags::IconWarning);
        NoteIEN.clear();
    } else {
        const QString reason = ConsultRefusalReason(answer);
        ShowMessageBox(QStringLiteral("Unable to complete consult.") +
                           (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason),
                       QStringLiteral("Consult Incomplete"), MessageFlags::IconWarning);
    }
    close();
}

void TfrmAnticoagulate::LeaveConsults() {
    NoteIEN.clear();
    close();
}
