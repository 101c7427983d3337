// Pending consults: looked for once the intake note is signed, offered on the "Exit" page, and
// resolved with the note (or left) before the window closes.
#include "PendingConsults.h"

#include "ConsultPanel.h"
#include "ExitPage.h"
#include "MessageBox.h"
#include "Trpcb.h"
#include "VisitServiceCalls.h"
#include "VisitServices.h"

TPendingConsults::TPendingConsults(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs,
                                   QObject *parent)
    : TVisitStepBase(visit, pages, dialogs, parent) {
    connect(Pages.ConsultPanel, &TConsultPanel::consultChosen, this, &TPendingConsults::Resolve);
    connect(Pages.ConsultPanel, &TConsultPanel::cancelled, this, &TPendingConsults::Leave);
}

void TPendingConsults::LookFor() {
    if (Params.ConsultsEnabled == 0)
        return;
    QStringList lines;
    try {
        lines = FetchPendingConsults(Session.PatientIEN, Params.ConsultService);
    } catch (const EBrokerError &error) {
        // The note is filed whatever happens here; the consults can be resolved another time.
        ShowMessageBox(error.Message, QStringLiteral("Pending Consult(s)"), MessageFlags::IconWarning);
    }
    Pages.ConsultPanel->ShowConsults(lines);
    if (lines.isEmpty())
        return;
    if (ShowMessageBox(QStringLiteral("There are pending anticoagulation consults.\r\nDo you want to resolve "
                                      "with the same note?"),
                       QStringLiteral("Pending Consult(s)"),
                       MessageFlags::YesNo | MessageFlags::IconQuestion) == MessageButton::No) {
        // Not resolving now: nothing keeps the window open once the visit is filed.
        Pages.ConsultPanel->ShowConsults({});
        return;
    }
    emit pageWanted(Pages.ExitPage);
    Pages.ConsultPanel->ShowOverPage();
    Pages.ConsultPanel->FocusList();
}

bool TPendingConsults::Waiting() const {
    return !Pages.ConsultPanel->Lines().isEmpty();
}

void TPendingConsults::Resolve(const QString &line) {
    QString answer;
    try {
        answer = CompleteConsult(ConsultIdOf(line), VisitSession.NoteIEN, Session.ProviderIEN);
    } catch (const EBrokerError &error) {
        answer = QStringLiteral("0^") + error.Message;
    }
    if (ConsultCompleted(answer)) {
        ShowMessageBox(QStringLiteral("Consult completed; alert sent."), QStringLiteral("Consult Complete"),
                       MessageFlags::IconWarning);
        VisitSession.NoteIEN.clear();
    } else {
        const QString reason = ConsultRefusalReason(answer);
        ShowMessageBox(QStringLiteral("Unable to complete consult.") +
                           (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason),
                       QStringLiteral("Consult Incomplete"), MessageFlags::IconWarning);
    }
    emit closeWanted();
}

void TPendingConsults::Leave() {
    VisitSession.NoteIEN.clear();
    emit closeWanted();
}
