// Correcting or deleting a past flowsheet entry: the change the "Flowsheet" page confirmed, filed
// with the session's patient and user.
#include "PastEntryChanges.h"

#include "Clock.h"
#include "FlowsheetPage.h"
#include "MessageBox.h"
#include "PastEntryCalls.h"
#include "Trpcb.h"

TPastEntryChanges::TPastEntryChanges(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs,
                                     QObject *parent)
    : TVisitStepBase(visit, pages, dialogs, parent) {
    connect(Pages.FlowsheetPage, &TFlowsheetPage::changeConfirmed, this, &TPastEntryChanges::File);
}

void TPastEntryChanges::File(TEntryEdit edit) {
    edit.PatientIEN = Session.PatientIEN;
    edit.ProviderIEN = Session.ProviderIEN;
    edit.ProviderShortName = Session.ProviderShortName;
    edit.Now = Clock::now();
    std::optional<QString> refusal;
    try {
        refusal = FileEntryEdit(edit);
    } catch (const EBrokerError &error) {
        refusal = error.Message;
    }
    if (!refusal) {
        Pages.FlowsheetPage->ChangeFiled(edit);
        return;
    }
    // The row keeps what the server holds, and the panel what the user entered.
    ShowMessageBox(*refusal, QStringLiteral("Change Not Filed"), MessageFlags::IconError);
}
