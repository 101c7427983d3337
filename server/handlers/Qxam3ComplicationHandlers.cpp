// Complications filed on their own ("File complication and EXIT"): a flowsheet entry of their
// own on the day of the complication, which the flowsheet shows with its complication lines.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "Session.h"
#include "store/AnticoagFile.h"
#include "store/ComplicationReports.h"
#include "store/Users.h"

#include "WorkstationFormats.h"

namespace {

// The entry carries the dosing in force on that day, so that the flowsheet and the next visit's
// suggested dosing read on as before; it has no INR.
FlowsheetEntry reportEntry(const QList<FlowsheetEntry> &flowsheet, const Profile &profile, QDate day) {
    FlowsheetEntry e;
    for (const FlowsheetEntry &earlier : flowsheet)
        if (!earlier.inProgress && earlier.inrDate <= day) {
            e.pillStrength = earlier.pillStrength;
            e.weeklyDose = earlier.weeklyDose;
            e.dailyDoses = earlier.dailyDoses;
            e.complex = earlier.complex;
        }
    e.patientIen = profile.patientIen;
    e.inrDate = day;
    e.indication = profile.indicationText;
    e.inrGoal = profile.inrGoal;
    return e;
}

// "QXAM3 COMPENT" (patient, provider, complication score, text in "^"-pieces, complication date
// as a short date): "1" once filed, "0^" + why not.
RpcAnswer fileComplication(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    if (!ien)
        return RpcAnswer::notFiled(QStringLiteral("The report names no patient."));
    if (const auto refusal = PatientCalls::chartLockRefusal(call, *ien))
        return *refusal;
    AnticoagFile file(call.store());
    const auto profile = file.profile(*ien);
    if (!profile)
        return RpcAnswer::notFiled(
            QStringLiteral("Patient %1 is not in the anticoagulation file.").arg(*ien));
    const auto provider = PatientCalls::patientIen(call.text(1));
    if (!provider || !Users(call.store()).user(*provider))
        return RpcAnswer::notFiled(QStringLiteral("There is no provider %1.").arg(call.text(1)));
    bool numeric = false;
    const int code = call.text(2).trimmed().toInt(&numeric);
    if (!numeric || code <= 0)
        return RpcAnswer::notFiled(
            QStringLiteral("The complication score %1 names no complication.").arg(call.text(2)));
    QStringList lines;
    for (const QString &piece : call.text(3).split(u'^'))
        if (!piece.trimmed().isEmpty())
            lines << piece;
    if (lines.isEmpty())
        return RpcAnswer::notFiled(QStringLiteral("The report has no complication text."));
    const auto day = WorkstationFormats::parseShortDate(call.text(4));
    if (!day)
        return RpcAnswer::notFiled(
            QStringLiteral("The complication date %1 is not a date.").arg(call.text(4)));
    if (*day > call.today())
        return RpcAnswer::notFiled(QStringLiteral("The complication date %1 is in the future.")
                                       .arg(WorkstationFormats::shortDate(*day)));

    FlowsheetEntry entry = reportEntry(file.flowsheet(*ien), *profile, *day);
    entry.enteredBy = provider;
    entry.complications = lines;
    const qint64 number = file.addEntry(entry);
    ComplicationReports(call.store()).add(number, code, call.session.duz, call.now());
    return RpcAnswer::filed();
}

} // namespace

void registerQxam3ComplicationHandlers(RpcRegistry &registry) {
    registry.add("QXAM3 COMPENT", fileComplication, {.effect = RpcEffect::Files});
}
