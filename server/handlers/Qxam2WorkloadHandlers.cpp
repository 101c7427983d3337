// The clinic workload queries of the "Utilities" page: percent in goal, the coming days' draws,
// and the patients lost to follow-up, each for one clinic over the days asked.
#include "Handlers.h"

#include "RpcRegistry.h"
#include "WorkloadFigures.h"
#include "store/ClinicRoster.h"
#include "store/Clinics.h"

#include <variant>

namespace {

// The draws are counted over this many days from today on, as the query's name says.
constexpr int LoadDays = 45;
// The tool's days field holds at most three digits.
constexpr int MostDays = 999;

// The clinic the parameter names by its number, or the error answer for one that names none.
std::variant<qint64, RpcAnswer> clinic(RpcCall &call, int parameter) {
    const QString given = call.text(parameter).trimmed();
    bool number = false;
    const qint64 ien = given.toLongLong(&number);
    if (!number || ien <= 0)
        return RpcAnswer::error(RpcFault::BadParameter,
                                QStringLiteral("The call names no clinic by its number (%1).").arg(given));
    if (!Clinics(call.store()).byIen(ien))
        return RpcAnswer::error(RpcFault::NoSuchRecord, QStringLiteral("There is no clinic %1.").arg(ien));
    return ien;
}

// The day `days` days before today, from which on an entry counts as within the days asked; nothing
// for a count of days that is not a whole number the tool can send.
std::optional<QDate> periodStart(RpcCall &call, int parameter) {
    bool number = false;
    const int days = call.text(parameter).trimmed().toInt(&number);
    if (!number || days < 1 || days > MostDays)
        return std::nullopt;
    return call.today().addDays(-days);
}

RpcAnswer badDays(RpcCall &call) {
    return RpcAnswer::error(
        RpcFault::BadParameter,
        QStringLiteral("The number of days must be a whole number from 1 to %1, not \"%2\".")
            .arg(MostDays)
            .arg(call.text(0)));
}

// (days, clinic number): the percent in goal at the last visit, then the patients who were not.
RpcAnswer percentInGoal(RpcCall &call) {
    const auto since = periodStart(call, 0);
    if (!since)
        return badDays(call);
    const auto ien = clinic(call, 1);
    if (const auto *error = std::get_if<RpcAnswer>(&ien))
        return *error;
    return RpcAnswer::lines(ClinicWorkload::percentInGoal(
        ClinicRoster(call.store()).lastVisitedSince(std::get<qint64>(ien), *since), *since));
}

// (clinic number): the next draws of each of the coming days, read for those days alone.
RpcAnswer clinicLoad(RpcCall &call) {
    const auto ien = clinic(call, 0);
    if (const auto *error = std::get_if<RpcAnswer>(&ien))
        return *error;
    const QDate today = call.today();
    const QList<RosterPatient> booked =
        ClinicRoster(call.store()).bookedBetween(std::get<qint64>(ien), today, today.addDays(LoadDays - 1));
    return RpcAnswer::lines(ClinicWorkload::clinicLoad(booked, today, LoadDays));
}

// (days, clinic number): the active patients with no flowsheet activity over those days.
RpcAnswer lostToFollowUp(RpcCall &call) {
    const auto since = periodStart(call, 0);
    if (!since)
        return badDays(call);
    const auto ien = clinic(call, 1);
    if (const auto *error = std::get_if<RpcAnswer>(&ien))
        return *error;
    return RpcAnswer::lines(ClinicWorkload::lostToFollowUp(
        ClinicRoster(call.store()).notSeenSince(std::get<qint64>(ien), *since), *since));
}

} // namespace

void registerQxam2WorkloadHandlers(RpcRegistry &registry) {
    registry.add("QXAM2 ALLGOAL", percentInGoal);
    registry.add("QXAM2 PTAPPT", clinicLoad);
    registry.add("QXAM2 NOACT", lostToFollowUp);
}
