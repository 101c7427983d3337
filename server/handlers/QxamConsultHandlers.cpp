// Pending consults to the clinic's consult service ("QXAMX CONSULT") and resolving one with the
// signed intake note ("QXAM CONCOMP").
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "Session.h"
#include "store/Consults.h"
#include "store/Notes.h"
#include "store/Users.h"

#include "WorkstationFormats.h"

namespace {

// One line a consult: what the user reads in piece 1 (date, reason, who asked), the consult's
// number in piece 2. No line when none is pending.
RpcAnswer pendingConsults(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    if (!ien)
        return RpcAnswer::lines({});
    QStringList lines;
    for (const ConsultRecord &c : Consults(call.store()).pending(*ien, call.text(1)))
        lines << QStringLiteral("%1  %2 (requested by %3)^%4")
                     .arg(WorkstationFormats::shortDate(c.requestedOn), c.reason, c.requestedBy)
                     .arg(c.ien);
    return RpcAnswer::lines(lines);
}

// "QXAM CONCOMP" (consult, note, provider): "1" once the consult is completed by the note; "0^" +
// why not: an unknown consult, one already completed, a note that is not the patient's or not
// signed.
RpcAnswer completeConsult(RpcCall &call) {
    Consults consults(call.store());
    const auto ien = PatientCalls::patientIen(call.text(0));
    const auto consult = ien ? consults.consult(*ien) : std::nullopt;
    if (!consult)
        return RpcAnswer::notFiled(QStringLiteral("There is no consult %1.").arg(call.text(0)));
    if (const auto refusal = PatientCalls::chartLockRefusal(call, consult->patientIen))
        return *refusal;
    if (consult->completedAt)
        return RpcAnswer::notFiled(QStringLiteral("Consult %1 was already completed on %2.")
                                       .arg(consult->ien)
                                       .arg(WorkstationFormats::shortDate(consult->completedAt->date())));
    const auto noteIen = PatientCalls::patientIen(call.text(1));
    const auto note = noteIen ? Notes(call.store()).note(*noteIen) : std::nullopt;
    if (!note || note->status == QLatin1String("deleted"))
        return RpcAnswer::notFiled(QStringLiteral("There is no note %1.").arg(call.text(1)));
    if (note->patientIen != consult->patientIen)
        return RpcAnswer::notFiled(QStringLiteral("Note %1 is not this patient's.").arg(note->ien));
    if (note->status != QLatin1String("signed"))
        return RpcAnswer::notFiled(QStringLiteral("Note %1 is not signed.").arg(note->ien));
    const auto provider = PatientCalls::patientIen(call.text(2));
    if (!provider || !Users(call.store()).user(*provider))
        return RpcAnswer::notFiled(QStringLiteral("There is no provider %1.").arg(call.text(2)));
    consults.complete(consult->ien, note->ien, *provider, call.session.duz, call.now());
    return RpcAnswer::filed();
}

} // namespace

void registerQxamConsultHandlers(RpcRegistry &registry) {
    registry.add("QXAMX CONSULT", pendingConsults);
    registry.add("QXAM CONCOMP", completeConsult, {.effect = RpcEffect::Files});
}
