// Completing a visit: the new flowsheet entry with its comments, complications, HCT and the
// patient's instructions, filed whole with the profile's marker and next draw, and the enrolment
// of a patient new to the anticoagulation file.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "ProfileAnswer.h"
#include "RpcRegistry.h"
#include "ServerContext.h"
#include "Session.h"
#include "VisitFilingList.h"
#include "store/AnticoagFile.h"
#include "store/Clinics.h"

namespace {

const QString tempSaveMarker = QStringLiteral("TEMPSAVE");

// What the visit changes in the profile: the marker of an entry in progress, the draw-day
// restriction and the next draw the status line names. None when nothing changes.
std::optional<Profile> profileAfterVisit(const Profile &before, const VisitFilingList &visit) {
    Profile after = before;
    after.tempSaveMarker = visit.tempSave ? tempSaveMarker : QString();
    after.noDrawDays = visit.noDrawDays;
    if (visit.nextDraw) {
        after.nextDrawDate = visit.nextDraw;
        after.nextDrawTime = visit.nextDrawTime;
    }
    if (after.tempSaveMarker == before.tempSaveMarker && after.noDrawDays == before.noDrawDays &&
        after.nextDrawDate == before.nextDrawDate && after.nextDrawTime == before.nextDrawTime)
        return std::nullopt;
    return after;
}

// "QXAM1 COMPTEST": files the visit's entry whole or not at all; "1", or "0^" + why not. An entry
// in progress of the patient gives way to the new one, completed or saved again, and stays on
// file behind it.
RpcAnswer fileVisit(RpcCall &call) {
    const VisitFilingRead read = readVisitFiling(call.list(0));
    if (!read.filing)
        return RpcAnswer::notFiled(read.problem);
    VisitFilingList visit = *read.filing;
    if (const auto refusal = PatientCalls::filingRefusal(call, visit.patientIen))
        return *refusal;
    AnticoagFile file(call.store());
    const std::optional<Profile> profile = file.profile(visit.patientIen);
    if (!profile)
        return RpcAnswer::notFiled(
            QStringLiteral("Patient %1 is not in the anticoagulation file.").arg(visit.patientIen));
    if (const qint64 clinic = *visit.filing.clinicIen; !Clinics(call.store()).byIen(clinic))
        return RpcAnswer::notFiled(QStringLiteral("No clinic %1 is set up.").arg(clinic));

    visit.entry.enteredBy = call.session.duz;
    visit.entry.complex = profile->complexity == 1;
    const std::optional<qint64> inProgress = file.entryInProgress(visit.patientIen);
    const qint64 filed = file.fileEntry(visit.entry, visit.filing, call.now());
    if (inProgress)
        file.replaceEntry(*inProgress, filed, call.session.duz, call.now());
    if (const auto changed = profileAfterVisit(*profile, visit))
        file.replaceProfile(*changed, ProfileAnswer::version(*profile), call.session.duz, call.now());
    return RpcAnswer::filed();
}

// "QXAM1 PTENTER": puts the patient in the anticoagulation file with an empty profile, which the
// profile filing then fills. A patient already in it is left as he is, so a completion tried
// again after a refusal goes through.
RpcAnswer enrolPatient(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    if (!ien)
        return RpcAnswer::notFiled(QStringLiteral("%1 is not a patient number.").arg(call.text(0)));
    if (const auto refusal = PatientCalls::filingRefusal(call, *ien))
        return *refusal;
    AnticoagFile file(call.store());
    if (file.enrolled(*ien))
        return RpcAnswer::filed();
    Profile p;
    p.patientIen = *ien;
    p.providerDuz = call.session.duz;
    file.addProfile(p);
    return RpcAnswer::filed();
}

} // namespace

void registerQxam1VisitHandlers(RpcRegistry &registry) {
    registry.add("QXAM1 COMPTEST", fileVisit, {.effect = RpcEffect::Files});
    registry.add("QXAM1 PTENTER", enrolPatient, {.effect = RpcEffect::Files});
}
