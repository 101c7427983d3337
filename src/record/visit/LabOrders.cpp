// Local lab orders for the next draw: an INR draw and a blood count, as the "Labs" boxes of the
// "Exit" page ask, ordered by the user or by the provider the user chooses.
#include "LabOrders.h"

#include "ExitPage.h"
#include "MessageBox.h"
#include "PreferencesPage.h"
#include "Trpcb.h"
#include "VisitServiceCalls.h"
#include "VisitServices.h"
#include "fCosign.h"

bool TLabOrders::Wanted() const {
    return Pages.ExitPage->InrOrderWanted() ||
           (Pages.ExitPage->CbcOrderWanted() && !Pages.PreferencesPage->Discharged());
}

void TLabOrders::Place() {
    if (!Wanted())
        return;
    TfrmCosign *dialog = Dialogs.Cosigner();
    dialog->ProviderIEN = Session.ProviderIEN;
    const bool chosen = dialog->PrepareCosigner(TfrmCosign::CosignOrder) == QLatin1String("1");
    // A cancelled choice places nothing.
    const QString provider = chosen ? dialog->CosignerIEN : Session.ProviderIEN;
    if (provider.isEmpty())
        return;
    // Each order stands alone: a refused INR draw does not keep the blood count from the laboratory.
    if (Pages.ExitPage->InrOrderWanted())
        PlaceOne(Params.InrOrderItem, provider);
    if (Pages.ExitPage->CbcOrderWanted())
        PlaceOne(Params.CbcOrderItem, provider);
}

bool TLabOrders::PlaceOne(const QString &orderableItem, const QString &orderingProvider) {
    const QString draw =
        OrderDrawText(Pages.ExitPage->NextDraw(), Pages.ExitPage->AppointmentTime().has_value(),
                      Pages.ExitPage->PickedTime());
    std::optional<QString> refusal;
    try {
        refusal = PlaceLabOrder(Session.PatientIEN, orderingProvider, VisitSession.EncounterLocation,
                                orderableItem, draw);
    } catch (const EBrokerError &error) {
        refusal = error.Message;
    }
    if (!refusal)
        return true;
    ShowMessageBox(*refusal, QStringLiteral("Order Failed!"),
                   MessageFlags::OkCancel | MessageFlags::IconError);
    return false;
}
