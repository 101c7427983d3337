// Local lab orders: a draw of one of the laboratory's orderable items for a patient, on the next
// draw date, ordered by a provider.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "Session.h"
#include "store/LabOrders.h"
#include "store/Patients.h"
#include "store/Users.h"

#include "WorkstationFormats.h"

namespace {

// Who may sign a lab order: the clinic's providers, and the staff allowed to order on their own.
bool mayOrder(Users &users, qint64 duz) {
    return users.holdsKey(duz, QStringLiteral("PROVIDER")) || users.holdsKey(duz, QStringLiteral("QXES"));
}

// "9:30", "09:30" or "9:30 AM"; none for anything else.
std::optional<QTime> collectTime(const QString &text) {
    for (const char *format : {"H:mm", "h:mm AP", "h:mm ap"})
        if (const QTime t = QTime::fromString(text.trimmed(), QString::fromLatin1(format)); t.isValid())
            return t;
    return std::nullopt;
}

// "QXAM ORDER" (patient, ordering provider, location, orderable item, collection date as a short
// date with "@" and hours:minutes when a time is booked): "1" once the order is placed, "0^" + why
// not.
RpcAnswer placeOrder(RpcCall &call) {
    const auto patient = PatientCalls::patientIen(call.text(0));
    if (!patient || !Patients(call.store()).patient(*patient))
        return RpcAnswer::notFiled(QStringLiteral("There is no patient %1.").arg(call.text(0)));
    if (const auto refusal = PatientCalls::chartLockRefusal(call, *patient))
        return *refusal;
    Users users(call.store());
    const auto provider = PatientCalls::patientIen(call.text(1));
    const auto providerRecord = provider ? users.user(*provider) : std::nullopt;
    if (!providerRecord)
        return RpcAnswer::notFiled(QStringLiteral("There is no provider %1.").arg(call.text(1)));
    if (!mayOrder(users, *provider))
        return RpcAnswer::notFiled(
            QStringLiteral("%1 is not allowed to order laboratory tests.").arg(providerRecord->name));
    const QString location = call.text(2).trimmed();
    if (location.isEmpty())
        return RpcAnswer::notFiled(QStringLiteral("The order names no location."));
    LabOrders orders(call.store());
    const auto item = PatientCalls::patientIen(call.text(3));
    if (!item || !orders.orderableItem(*item))
        return RpcAnswer::notFiled(
            QStringLiteral("The laboratory has no orderable item %1.").arg(call.text(3)));

    const QString when = call.text(4);
    LabOrder order;
    const auto date = WorkstationFormats::parseShortDate(when.section(u'@', 0, 0));
    if (!date)
        return RpcAnswer::notFiled(QStringLiteral("The collection date %1 is not a date.").arg(when));
    if (*date < call.today())
        return RpcAnswer::notFiled(QStringLiteral("The collection date %1 is in the past.")
                                       .arg(WorkstationFormats::shortDate(*date)));
    if (const QString time = when.section(u'@', 1); !time.isEmpty()) {
        order.collectTime = collectTime(time);
        if (!order.collectTime)
            return RpcAnswer::notFiled(QStringLiteral("The collection time %1 is not a time.").arg(time));
    }
    order.patientIen = *patient;
    order.providerDuz = *provider;
    order.location = location;
    order.itemIen = *item;
    order.collectDate = *date;
    order.orderedBy = call.session.duz;
    order.orderedAt = call.now();
    orders.add(order);
    return RpcAnswer::filed();
}

} // namespace

void registerQxamOrderHandlers(RpcRegistry &registry) {
    registry.add("QXAM ORDER", placeOrder, {.effect = RpcEffect::Files});
}
