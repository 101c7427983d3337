/*
 * Prints a patient's lab orders through runPatientCommand, which handles the arguments, the store
 * and the failures; only the layout of an order is decided here.
 */
#include "OrdersCommand.h"

#include "PatientCommand.h"
#include "store/Database.h"
#include "store/LabOrders.h"
#include "store/Patients.h"
#include "store/Store.h"
#include "store/Users.h"

namespace {

// Falls back to the number when no such user is found, so an order is still printed with both its
// people.
QString userName(Users &users, qint64 duz) {
    const auto user = users.user(duz);
    return user ? user->name : QString::number(duz);
}

} // namespace

int runOrdersCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    return runPatientCommand(
        QStringLiteral("orders"), arguments, out, err,
        [](Store &store, const PatientRecord &person, QTextStream &out) {
            const qint64 patient = person.ien;
            Users users(store);
            // The orders are printed in the order forPatient() returns them; no sorting happens
            // here.
            const QList<LabOrder> orders = LabOrders(store).forPatient(patient);
            if (orders.isEmpty())
                out << "Patient " << patient << " has no lab orders\n";
            // The collection time is optional: without one the line ends after the date, with no
            // trailing space.
            for (const LabOrder &o : orders)
                out << "Order " << o.id << "  " << o.itemName << " (item " << o.itemIen << ")  collect "
                    << o.collectDate.toString(Qt::ISODate)
                    << (o.collectTime ? u' ' + o.collectTime->toString("HH:mm") : QString()) << "\n"
                    << "  provider " << userName(users, o.providerDuz) << "   location " << o.location
                    << "   entered by " << userName(users, o.orderedBy) << " at "
                    << o.orderedAt.toString(Qt::ISODate) << "\n";
        });
}
