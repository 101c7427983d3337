/*
 * Shows a clinic's dosing protocol, after replacing it when a file is given. The steps run from
 * the cheapest refusal to the one write: the arguments, the file as readTable() parses it, the
 * database and the clinic, then a single transaction. Wrong arguments give 2 and other refusals 1,
 * and a refusal before the write leaves the protocol as it was.
 */
#include "ProtocolCommand.h"

#include "Clock.h"
#include "DoseProtocolTable.h"
#include "store/Clinics.h"
#include "store/Database.h"
#include "store/DoseProtocols.h"
#include "store/Store.h"

#include <QCommandLineParser>
#include <QFile>

#include <optional>

namespace {

// By number, key ("1;500") or name, in any case.
std::optional<Clinic> clinicNamed(Clinics &clinics, const QString &text) {
    // The number is compared as text, so "12" finds clinic 12 and "012" does not. The first clinic
    // in list order that fits in one of the three ways is taken.
    for (const Clinic &clinic : clinics.clinics())
        if (QString::number(clinic.ien) == text || clinic.key == text ||
            clinic.name.compare(text, Qt::CaseInsensitive) == 0)
            return clinic;
    return std::nullopt;
}

// The file read and checked whole before the database is opened, so a refused file changes nothing.
std::optional<DoseProtocolRecord> readTable(const QString &path, QTextStream &err) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "anticoag-server protocol: cannot read " << path << ": " << file.errorString() << "\n";
        return std::nullopt;
    }
    const DoseProtocolTable::Parsed parsed = DoseProtocolTable::parse(QString::fromUtf8(file.readAll()));
    if (!parsed.protocol) {
        err << "anticoag-server protocol: " << path << " " << parsed.error << "; nothing was changed\n";
        return std::nullopt;
    }
    return parsed.protocol;
}

} // namespace

int runProtocolCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    QCommandLineParser parser;
    parser.addOption({"db", "Database file.", "FILE"});
    parser.addOption({"clinic", "Clinic number, key or name.", "C"});
    parser.addOption({"set", "File with the clinic's new protocol.", "FILE"});
    // An empty --set is a usage error here, with status 2, rather than a file that cannot be read
    // later.
    if (!parser.parse(arguments) || parser.value("db").isEmpty() || parser.value("clinic").isEmpty() ||
        !parser.positionalArguments().isEmpty() || (parser.isSet("set") && parser.value("set").isEmpty())) {
        err << "anticoag-server protocol: give --db FILE --clinic C and, to replace the protocol, --set "
               "FILE\n";
        return 2;
    }
    std::optional<DoseProtocolRecord> replacement;
    // The file is read only when --set was given. Otherwise `replacement` stays empty, and that
    // alone tells the code below to show without writing.
    if (parser.isSet("set") && !(replacement = readTable(parser.value("set"), err)))
        return 1;
    try {
        auto store = Store::open(parser.value("db"));
        Clinics clinics(*store);
        const auto clinic = clinicNamed(clinics, parser.value("clinic"));
        if (!clinic) {
            err << "anticoag-server protocol: there is no clinic " << parser.value("clinic") << "\n";
            return 1;
        }
        DoseProtocols protocols(*store);
        if (replacement) {
            Transaction transaction(store->db());
            protocols.set(clinic->ien, *replacement, Clock::now());
            transaction.commit();
        }
        out << "# " << clinic->name << " (clinic " << clinic->key << ")\n";
        // Read back after the commit, so the table printed is the stored one, also when it was
        // replaced just now.
        if (const auto protocol = protocols.forClinic(clinic->ien))
            out << DoseProtocolTable::print(*protocol);
        else
            out << "# No protocol of its own: the tool advises from its built-in protocol, not reviewed by "
                   "this "
                   "clinic.\n";
        return 0;
    } catch (const StoreError &e) {
        err << "anticoag-server protocol: " << e.what() << "\n";
        return 1;
    }
}
