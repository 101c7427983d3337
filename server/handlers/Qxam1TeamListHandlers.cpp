// The clinic's team list: the patients its staff call back. A patient discharged from the clinic
// comes off it.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "Session.h"
#include "store/ClinicSchedules.h"
#include "store/Clinics.h"

namespace {

// "QXAM1 TERASE" (patient, clinic name): "1" once the patient is off the clinic's team list (or
// was never on it), "0^" + why when the clinic has no team list to take him off.
RpcAnswer eraseFromTeamList(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    if (!ien)
        return RpcAnswer::notFiled(QStringLiteral("The call names no patient."));
    if (const auto refusal = PatientCalls::chartLockRefusal(call, *ien))
        return *refusal;
    const QString clinicName = call.text(1).trimmed();
    std::optional<Clinic> clinic;
    for (const Clinic &c : Clinics(call.store()).clinics())
        if (c.name.compare(clinicName, Qt::CaseInsensitive) == 0)
            clinic = c;
    ClinicSchedules schedules(call.store());
    if (!clinic || !schedules.hasTeamList(clinic->ien))
        return RpcAnswer::notFiled(QStringLiteral("No team list is set up for clinic %1.").arg(clinicName));
    schedules.removeFromTeamList(clinic->ien, *ien, call.session.duz, call.now());
    return RpcAnswer::filed();
}

} // namespace

void registerQxam1TeamListHandlers(RpcRegistry &registry) {
    registry.add("QXAM1 TERASE", eraseFromTeamList, {.effect = RpcEffect::Files});
}
