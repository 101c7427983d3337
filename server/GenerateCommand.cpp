/*
 * Makes a new store filled with an invented clinic network and prints what was made. The options
 * are read and checked first, then the target is checked, and only then does NetworkGenerator run.
 * The exit code is 2 for wrong arguments, 1 when the target file is taken or the store fails, and
 * 0 when the network was made.
 */
#include "GenerateCommand.h"

#include "StoreLocation.h"

#include "generate/NetworkGenerator.h"
#include "store/Database.h"

#include "Clock.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace {

// Gives the option's value, or the fallback when the option is not set. An empty result means that
// a message has already been written, so the caller need only stop. The fallback is not held
// against the range; a number too large for qint64 is refused like any other bad text.
std::optional<qint64> numberOption(const QCommandLineParser &parser, const QString &name, qint64 minimum,
                                   qint64 maximum, std::optional<qint64> fallback, QTextStream &err) {
    if (!parser.isSet(name)) {
        if (!fallback)
            err << "anticoag-server generate: give --" << name << "\n";
        return fallback;
    }
    bool ok = false;
    const qint64 value = parser.value(name).toLongLong(&ok);
    if (!ok || value < minimum || value > maximum) {
        err << "anticoag-server generate: --" << name << " takes a whole number from " << minimum << " to "
            << maximum << ", not " << parser.value(name) << "\n";
        return std::nullopt;
    }
    return value;
}

} // namespace

int runGenerateCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    QCommandLineParser parser;
    parser.addOption({"db", "Database to make: a new file, or an empty PostgreSQL database.", "FILE|URI"});
    parser.addOption({"patients", "Patients in the network.", "N"});
    parser.addOption({"clinics", "Clinics the patients are spread over.", "K"});
    parser.addOption({"years", "Years of history.", "Y"});
    parser.addOption({"seed", "Seed of the invented records.", "S"});
    parser.addOption({"today", "The day the history ends on.", "YYYY-MM-DD"});
    // parse() skips the first argument as the program's name, so the list must start with an entry
    // that is no option.
    if (!parser.parse(arguments)) {
        err << "anticoag-server generate: " << parser.errorText() << "\n";
        return 2;
    }
    const QString path = storeLocation(parser);
    if (path.isEmpty() || !parser.positionalArguments().isEmpty()) {
        err << "anticoag-server generate: give the database as --db FILE or --db postgresql://...\n";
        return 2;
    }
    // Each option is read before the joint test below, so one run reports all the bad ones
    // together.
    const auto patients =
        numberOption(parser, "patients", 1, NetworkGenerator::MostPatients, std::nullopt, err);
    const auto clinics = numberOption(parser, "clinics", 1, 99, std::nullopt, err);
    const auto years = numberOption(parser, "years", 1, 30, std::nullopt, err);
    // Without --seed the seed is 1 and not a random one, so repeated runs start from the same
    // seed.
    const auto seed = numberOption(parser, "seed", 0, std::numeric_limits<qint64>::max(), 1, err);
    std::optional<QDate> today = Clock::today();
    if (parser.isSet("today")) {
        static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        const QDate day = QDate::fromString(parser.value("today"), Qt::ISODate);
        // An empty today marks a bad date. Both tests are needed: the pattern for the written
        // form, isValid() for days such as 2023-02-30.
        today =
            form.match(parser.value("today")).hasMatch() && day.isValid() ? std::optional(day) : std::nullopt;
        if (!today)
            err << "anticoag-server generate: --today takes a date as YYYY-MM-DD, not "
                << parser.value("today") << "\n";
    }
    if (!patients || !clinics || !years || !seed || !today)
        return 2;
    // A network is made whole or not at all, never added to records a site may depend on.
    // (On PostgreSQL the store refuses a database that already holds one.)
    const QFileInfo existing(path);
    // A PostgreSQL address is no file path, so the two file tests below are skipped for it.
    const bool file = !Database::isPostgreSQL(path);
    // An empty regular file passes, such as one a script made to reserve the name; a directory or
    // a file with content does not.
    if (file && existing.exists() && (existing.size() > 0 || !existing.isFile())) {
        err << "anticoag-server generate: " << path
            << " already exists; generate makes a new database, give a path that does not exist\n";
        return 1;
    }
    // The empty file is removed so that the generator starts from a path that does not exist.
    if (file && existing.exists())
        QFile::remove(path);

    // The ranges above let these casts keep their values: clinics end at 99, years at 30, and the
    // seed is never negative.
    const NetworkPlan plan{int(*patients), int(*clinics), int(*years), quint64(*seed), *today};
    QElapsedTimer timer;
    timer.start();
    try {
        const NetworkSummary made = NetworkGenerator::generate(path, plan);
        // The time is shown in seconds with one decimal, so 12345 ms prints as 12.3 s.
        out << "Created " << describeStore(path) << " in "
            << QString::number(double(timer.elapsed()) / 1000, 'f', 1) << " s: " << made.patients
            << " patients in " << made.clinicIens.size() << " clinics, " << made.entries
            << " flowsheet entries, " << made.labResults << " laboratory results, " << made.notes
            << " notes\n"
            << "Clinicians (a generated network only, never for real patients):\n";
        for (const NetworkStaff &staff : made.staff)
            out << "  " << staff.name << " (clinic " << staff.clinicIen << ")   access code "
                << staff.accessCode << "   verify code " << staff.verifyCode << "\n";
        return 0;
    } catch (const StoreError &e) {
        err << "anticoag-server generate: " << e.what() << "\n";
        return 1;
    }
}
