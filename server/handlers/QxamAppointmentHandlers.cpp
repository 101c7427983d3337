// The patient's appointment in a clinic, which a visit in that clinic is counted against.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "store/ClinicSchedules.h"
#include "store/ClinicalDates.h"
#include "store/Clinics.h"

namespace {

// "QXAM APPTMTCH" (patient, clinic key): the date and time, in the server's form, of the
// patient's appointment in that clinic today; now, to the minute, when there is none.
RpcAnswer appointmentMatch(RpcCall &call) {
    const QDateTime now = call.now();
    QDateTime encounter(now.date(), QTime(now.time().hour(), now.time().minute()));
    const auto ien = PatientCalls::patientIen(call.text(0));
    const auto clinic = Clinics(call.store()).byKey(call.text(1).trimmed());
    if (ien && clinic)
        if (const auto appointment =
                ClinicSchedules(call.store()).appointmentOn(*ien, clinic->ien, now.date()))
            encounter = *appointment;
    return RpcAnswer::value(ClinicalDates::serverDateTime(encounter));
}

} // namespace

void registerQxamAppointmentHandlers(RpcRegistry &registry) {
    registry.add("QXAM APPTMTCH", appointmentMatch);
}
