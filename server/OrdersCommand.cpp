#include "OrdersCommand.h"

#include "store/Database.h"
#include "store/LabOrders.h"
#include "store/Patients.h"
#include "store/Store.h"
#include "store/Users.h"

#include <QCommandLineParser>

namespace {

QString userName(Users &users, qint64 duz) {
    const auto user = users.user(duz);
    return user ? user->name : QString::number(duz);
}

} // namespace

int runOrdersCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    QCommandLineParser parser;
    parser.addOption({"db", "Database file.", "FILE"});
    parser.addOption({"patient", "Patient number.", "P"});
    bool numeric = false;
    const bool parsed = parser.parse(arguments);
    const qint64 patient = parser.value("patient").toLongLong(&numeric);
    if (!parsed || parser.value("db").isEmpty() || !numeric || patient <= 0 ||
        !parser.positionalArguments().isEmpty()) {
        err << "anticoag-server orders: give --db FILE --patient P (P a patient number)\n";
        return 2;
    }
    try {
        auto store = Store::open(parser.value("db"));
        if (!Patients(*store).patient(patient)) {
            err << "anticoag-server orders: there is no patient " << patient << "\n";
            return 1;
        }
        Users users(*store);
        const QList<LabOrder> orders = LabOrders(*store).forPatient(patient);
        if (orders.isEmpty())
            out << "Patient " << patient << " has no lab orders\n";
        for (const LabOrder &o : orders)
            out << "Order " << o.id << "  " << o.itemName << " (item " << o.itemIen << ")  collect "
                << o.collectDate.toString(Qt::ISODate)
                << (o.collectTime ? u' ' + o.collectTime->toString("HH:mm") : QString()) << "\n"
                << "  provider " << userName(users, o.providerDuz) << "   location " << o.location
                << "   entered by " << userName(users, o.orderedBy) << " at "
                << o.orderedAt.toString(Qt::ISODate) << "\n";
        return 0;
    } catch (const StoreError &e) {
        err << "anticoag-server orders: " << e.what() << "\n";
        return 1;
    }
}
