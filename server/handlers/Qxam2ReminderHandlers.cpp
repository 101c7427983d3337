// The dated reminder about a patient, kept on the profile ("QXAM1 ACDATA" reads it back).
#include "Handlers.h"

#include "PatientProcedures.h"
#include "ProfileAnswer.h"
#include "RpcRegistry.h"
#include "Session.h"
#include "store/AnticoagFile.h"

#include "WorkstationFormats.h"

namespace {

// "QXAM2 REMIND" (patient, reminder date as a short date, lines joined by "^"): "1" once the
// profile holds the reminder, the replaced profile kept; "0^" + why not.
RpcAnswer fileReminder(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    if (!ien)
        return RpcAnswer::notFiled(QStringLiteral("The reminder names no patient."));
    if (const auto refusal = PatientCalls::chartLockRefusal(call, *ien))
        return *refusal;
    AnticoagFile file(call.store());
    const auto earlier = file.profile(*ien);
    if (!earlier)
        return RpcAnswer::notFiled(
            QStringLiteral("Patient %1 is not in the anticoagulation file.").arg(*ien));
    const auto date = WorkstationFormats::parseShortDate(call.text(1));
    if (!date)
        return RpcAnswer::notFiled(QStringLiteral("The reminder date %1 is not a date.").arg(call.text(1)));
    if (*date <= call.today())
        return RpcAnswer::notFiled(QStringLiteral("The reminder date must be later than today."));
    QStringList lines;
    for (const QString &line : call.text(2).split(u'^'))
        if (!line.trimmed().isEmpty())
            lines << line;
    if (lines.isEmpty())
        return RpcAnswer::notFiled(QStringLiteral("The reminder has no text."));

    Profile p = *earlier;
    p.reminderDate = date;
    p.reminder = lines;
    file.replaceProfile(p, ProfileAnswer::version(*earlier), call.session.duz, call.now());
    return RpcAnswer::filed();
}

} // namespace

void registerQxam2ReminderHandlers(RpcRegistry &registry) {
    registry.add("QXAM2 REMIND", fileReminder, {.effect = RpcEffect::Files});
}
