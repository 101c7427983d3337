/*
 * Checks the arguments, opens the store, looks the patient up and only then calls `print`, so a
 * printer is handed an existing patient and may let a StoreError pass through.
 */
#include "PatientCommand.h"

#include "StoreLocation.h"
#include "store/Database.h"
#include "store/Store.h"

#include <QCommandLineParser>

int runPatientCommand(const QString &command, const QStringList &arguments, QTextStream &out,
                      QTextStream &err,
                      const std::function<void(Store &, const PatientRecord &, QTextStream &)> &print) {
    QCommandLineParser parser;
    parser.addOption({"db", "Database file, PostgreSQL connection string, or @FILE holding either.", "DB"});
    parser.addOption({"patient", "Patient number.", "P"});
    bool numeric = false;
    const bool parsed = parser.parse(arguments);
    const qint64 patient = parser.value("patient").toLongLong(&numeric);
    // A missing --patient reads as an empty text, which toLongLong() refuses, so it needs no test
    // of its own.
    if (!parsed || storeLocation(parser).isEmpty() || !numeric || patient <= 0 ||
        !parser.positionalArguments().isEmpty()) {
        err << "anticoag-server " << command << ": give --db FILE --patient P (P a patient number)\n";
        return 2;
    }
    try {
        auto store = Store::open(storeLocation(parser));
        const auto person = Patients(*store).patient(patient);
        if (!person) {
            err << "anticoag-server " << command << ": there is no patient " << patient << "\n";
            return 1;
        }
        print(*store, *person, out);
        return 0;
    } catch (const StoreError &e) {
        // Also reached when `print` itself throws; what it wrote to `out` before that is not taken
        // back.
        err << "anticoag-server " << command << ": " << e.what() << "\n";
        return 1;
    }
}
