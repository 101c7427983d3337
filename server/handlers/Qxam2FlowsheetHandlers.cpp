// Clinic figures for one patient.
#include "Handlers.h"

#include "FlowsheetFigures.h"
#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "store/AnticoagFile.h"

namespace {

// percent^number of visits over the last year, a visit counting as kept unless it was recorded
// as a missed appointment; "^0" when there were none.
RpcAnswer showRate(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    const QDate since = call.today().addYears(-1);
    const auto rate =
        ien ? FlowsheetFigures::showRate(AnticoagFile(call.store()).completedSince(*ien, since), since)
            : std::nullopt;
    if (!rate)
        return RpcAnswer::value("^0");
    return RpcAnswer::value(QStringLiteral("%1^%2").arg(rate->percent).arg(rate->count));
}

} // namespace

void registerQxam2FlowsheetHandlers(RpcRegistry &registry) {
    registry.add("QXAM2 SHOWRATE", showRate);
}
