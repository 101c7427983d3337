// The laboratory's INR and blood count results, and blood counts recorded with flowsheet
// entries.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "store/AnticoagFile.h"
#include "store/ClinicalDates.h"
#include "store/LabResultStore.h"

#include "WorkstationFormats.h"

namespace {

// The newest hematocrit or hemoglobin, from the laboratory or recorded with a flowsheet entry:
// value^date^test name ("HCT" or "HGB"). Empty when the patient has none.
RpcAnswer bloodCount(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    if (!ien)
        return RpcAnswer::value({});
    std::optional<LabResult> latest = LabResults(call.store()).latest(*ien, {"HCT", "HGB"});
    // A laboratory result of the same day is the more precise one.
    if (const auto entry = AnticoagFile(call.store()).newestBloodCount(*ien);
        entry && (!latest || *entry->hctDate > latest->collected.date()))
        latest = LabResult{"HCT", entry->hctValue, QDateTime(*entry->hctDate, QTime(0, 0))};
    if (!latest)
        return RpcAnswer::value({});
    return RpcAnswer::value(
        QStringLiteral("%1^%2^%3")
            .arg(latest->value, WorkstationFormats::shortDate(latest->collected.date()), latest->test));
}

// One line per laboratory INR, newest first: value as reported^date and time collected (server
// form)^date (short date)^chart day number.
RpcAnswer inrResults(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    if (!ien)
        return RpcAnswer::lines({});
    QStringList lines;
    for (const LabResult &r : LabResults(call.store()).results(*ien, "INR"))
        lines << QStringList{r.value, ClinicalDates::serverDateTime(r.collected),
                             WorkstationFormats::shortDate(r.collected.date()),
                             ClinicalDates::chartDayNumber(r.collected)}
                     .join(u'^');
    return RpcAnswer::lines(lines);
}

} // namespace

void registerQxamLabHandlers(RpcRegistry &registry) {
    registry.add("QXAM HCT", bloodCount);
    registry.add("QXAM INR", inrResults);
}
