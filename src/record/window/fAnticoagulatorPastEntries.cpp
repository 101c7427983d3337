// Correcting or deleting a past flowsheet entry: the change the "Flowsheet" page confirmed, filed
// with the session's patient and user.
#include "fAnticoagulator.h"

#include "Clock.h"
#include "FlowsheetPage.h"
#include "MessageBox.h"
#include "PastEntryCalls.h"
#include "Trpcb.h"

void TfrmAnticoagulate::ConnectPastEntryHandlers() {
    connect(FlowsheetPage, &TFlowsheetPage::changeConfirmed, this,
            [this](const TEntryEdit &edit) { FilePastEntryChange(edit); });
}

void TfrmAnticoagulate::FilePastEntryChange(TEntryEdit edit) {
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
        FlowsheetPage->ChangeFiled(edit);
        return;
    }
    // The row keeps what the server holds, and the panel what the user entered.
    ShowMessageBox(*refusal, QStringLiteral("Change Not Filed"), MessageFlags::IconError);
}
