// Local lab orders for the next draw: an INR draw and a blood count, as the "Labs" boxes of the
// "Exit" page ask, ordered by the user or by the provider the user chooses.
#include "fAnticoagulator.h"

#include "ExitPage.h"
#include "MessageBox.h"
#include "PreferencesPage.h"
#include "Trpcb.h"
#include "VisitServiceCalls.h"
#include "VisitServices.h"
#include "fCosign.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QTimeEdit>

bool TfrmAnticoagulate::LocalLabOrdersWanted() const {
    return ExitPage->ckbINROrder->isChecked() ||
           (ExitPage->ckbCBC->isChecked() && !PreferencesPage->ckbDC->isChecked());
}

void TfrmAnticoagulate::PlaceLocalLabOrders() {
    if (!LocalLabOrdersWanted())
        return;
    TfrmCosign *dialog = Cosigner();
    dialog->ProviderIEN = Session.ProviderIEN;
    const bool chosen = dialog->PrepareCosigner(TfrmCosign::CosignOrder) == QLatin1String("1");
    // A cancelled choice places nothing.
    const QString provider = chosen ? dialog->CosignerIEN : Session.ProviderIEN;
    if (provider.isEmpty())
        return;
    // Each order stands alone: a refused INR draw does not keep the blood count from the laboratory.
    if (ExitPage->ckbINROrder->isChecked())
        PlaceOneLabOrder(Params.InrOrderItem, provider);
    if (ExitPage->ckbCBC->isChecked())
        PlaceOneLabOrder(Params.CbcOrderItem, provider);
}

bool TfrmAnticoagulate::PlaceOneLabOrder(const QString &orderableItem, const QString &orderingProvider) {
    const QString draw = OrderDrawText(ExitPage->dtpNextDraw->date(), !ExitPage->dtpNextTime->isHidden(),
                                       ExitPage->dtpNextTime->time());
    std::optional<QString> refusal;
    try {
        refusal = PlaceLabOrder(Session.PatientIEN, orderingProvider, EncounterLocation, orderableItem, draw);
    } catch (const EBrokerError &error) {
        refusal = error.Message;
    }
    if (!refusal)
        return true;
    ShowMessageBox(*refusal, QStringLiteral("Order Failed!"),
                   MessageFlags::OkCancel | MessageFlags::IconError);
    return false;
}
