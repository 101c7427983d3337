#include "ServerCli.h"

#include "BrokerServer.h"
#include "RLQHash.h"
#include "RpcRegistry.h"
#include "ServerContext.h"
#include "StopSignals.h"
#include "handlers/Handlers.h"
#include "store/DemoData.h"
#include "store/PatientDemoData.h"
#include "store/Patients.h"
#include "store/Store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTimer>

namespace {

const char *const usage = R"(Usage: anticoag-server COMMAND [OPTIONS]

The reference clinical server of Anticoagulation Management.

Commands:
  init --db FILE [--demo] [--force]
      Create a new database. --demo fills it with a demonstration clinic and prints the demo
      users' codes. An existing file is kept unless --force is given.
  serve --db FILE [--listen ADDR] [--port N] [--max-sessions N] [--idle-timeout SECONDS]
        [--scramble-table FILE]
      Serve the database. Defaults: --listen 127.0.0.1, --port 9200, --max-sessions 200, idle
      time-out from the site's broker time-out. Stops cleanly on SIGINT or SIGTERM.
  select --db FILE --user U --patient P
      Make patient P (a patient number) the one user U (a user number or name) is working on, as
      the record application does when its user selects a patient.
  site --db FILE [--set NAME=VALUE]...
      Show the site's values (server name, broker time-out, attempt limit, verify-code rules,
      code hashing cost and the rest), or change them; a value that does not fit is refused.
  --help
      Show this text.
)";

bool removeDatabaseFiles(const QString &path, QTextStream &err) {
    for (const QString &file : {path, path + "-wal", path + "-shm"}) {
        if (QFile::exists(file) && !QFile::remove(file)) {
            err << "anticoag-server: cannot remove " << file << "\n";
            return false;
        }
    }
    return true;
}

int runInit(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    QCommandLineParser parser;
    parser.addOption({"db", "Database file.", "FILE"});
    parser.addOption({"demo", "Fill it with the demonstration clinic."});
    parser.addOption({"force", "Replace an existing file."});
    if (!parser.parse(arguments)) {
        err << "anticoag-server init: " << parser.errorText() << "\n";
        return 2;
    }
    const QString path = parser.value("db");
    if (path.isEmpty() || !parser.positionalArguments().isEmpty()) {
        err << "anticoag-server init: give the database as --db FILE and nothing else\n";
        return 2;
    }
    if (QFile::exists(path)) {
        if (!parser.isSet("force")) {
            err << "anticoag-server init: " << path << " already exists; give --force to replace it\n";
            return 1;
        }
        if (!removeDatabaseFiles(path, err))
            return 1;
    }
    try {
        auto store = Store::create(path);
        out << "Created " << path << "\n";
        if (parser.isSet("demo")) {
            const QList<DemoUser> users = addDemoData(*store);
            out << "Demonstration users (demo only, never for real patients):\n";
            for (const DemoUser &user : users) {
                out << "  " << user.name << " (" << user.role << ")\n"
                    << "      access code " << user.accessCode << "   verify code " << user.verifyCode;
                if (!user.signatureCode.isEmpty())
                    out << "   signature code " << user.signatureCode;
                out << "\n";
            }
            out << "Demonstration patients (invented):\n";
            for (const DemoPatient &patient : demoPatients())
                out << "  " << patient.ien << " " << patient.name << ": " << patient.shows << "\n";
        }
        return 0;
    } catch (const StoreError &e) {
        err << "anticoag-server init: " << e.what() << "\n";
        return 1;
    }
}

std::optional<int> wholeNumberOption(const QCommandLineParser &parser, const QString &name, int minimum,
                                     int maximum, int fallback, QTextStream &err) {
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < minimum || value > maximum) {
        err << "anticoag-server serve: --" << name << " takes a whole number from " << minimum << " to "
            << maximum << "\n";
        return std::nullopt;
    }
    return value;
}

std::optional<QHostAddress> listenAddress(const QString &text, QTextStream &err) {
    if (text == "localhost")
        return QHostAddress(QHostAddress::LocalHost);
    QHostAddress address;
    if (!address.setAddress(text)) {
        err << "anticoag-server serve: --listen takes an IPv4 or IPv6 address, not " << text << "\n";
        return std::nullopt;
    }
    return address;
}

int runServe(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    QCommandLineParser parser;
    parser.addOption({"db", "Database file.", "FILE"});
    parser.addOption({"listen", "Address to listen on.", "ADDR", "127.0.0.1"});
    parser.addOption({"port", "Port to listen on (0: any free port).", "N"});
    parser.addOption({"max-sessions", "Most sessions at once.", "N"});
    parser.addOption({"idle-timeout", "Seconds a connection may stay silent.", "SECONDS"});
    parser.addOption({"scramble-table", "File with the site's scramble table.", "FILE"});
    if (!parser.parse(arguments)) {
        err << "anticoag-server serve: " << parser.errorText() << "\n";
        return 2;
    }
    const QString path = parser.value("db");
    if (path.isEmpty() || !parser.positionalArguments().isEmpty()) {
        err << "anticoag-server serve: give the database as --db FILE\n";
        return 2;
    }
    const auto address = listenAddress(parser.value("listen"), err);
    const auto port = wholeNumberOption(parser, "port", 0, 65535, 9200, err);
    ServerLimits limits;
    const auto maxSessions = wholeNumberOption(parser, "max-sessions", 1, 100000, limits.maxSessions, err);
    const auto idleSeconds = wholeNumberOption(parser, "idle-timeout", 1, 86400, 0, err);
    if (!address || !port || !maxSessions || !idleSeconds)
        return 2;
    limits.maxSessions = *maxSessions;
    limits.idleSeconds = *idleSeconds;

    if (parser.isSet("scramble-table")) {
        QString error;
        const auto table = RLQHash::ScrambleTable::fromFile(parser.value("scramble-table"), &error);
        if (!table) {
            err << "anticoag-server serve: " << error << "\n";
            return 1;
        }
        RLQHash::setCurrentTable(*table);
    }

    std::unique_ptr<Store> store;
    try {
        store = Store::open(path);
    } catch (const StoreError &e) {
        err << "anticoag-server serve: " << e.what() << "\n";
        return 1;
    }
    const RpcRegistry registry = allHandlers();
    ServerContext context{*store, registry, limits, {}, {}, 0, 0};
    // Lines are flushed a few times a second rather than one write per call, which would cost a
    // busy server a good part of its time.
    QTimer flusher;
    QObject::connect(&flusher, &QTimer::timeout, [&out] { out.flush(); });
    flusher.start(200);
    context.log = [&out](const QString &line) {
        out << QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) << " " << line << "\n";
    };

    BrokerServer server(context);
    QString error;
    if (!server.listen(*address, quint16(*port), &error)) {
        err << "anticoag-server serve: cannot listen on " << address->toString() << " port " << *port << ": "
            << error << "\n";
        return 1;
    }
    onStopSignals(&server, [&] {
        out << "anticoag-server: stopping" << Qt::endl;
        server.stop();
        QCoreApplication::quit();
    });
    out << "anticoag-server: serving " << path << " on " << address->toString() << " port " << server.port()
        << Qt::endl;
    return QCoreApplication::exec();
}

int runSelect(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    QCommandLineParser parser;
    parser.addOption({"db", "Database file.", "FILE"});
    parser.addOption({"user", "User number or name.", "U"});
    parser.addOption({"patient", "Patient number.", "P"});
    if (!parser.parse(arguments)) {
        err << "anticoag-server select: " << parser.errorText() << "\n";
        return 2;
    }
    bool numeric = false;
    const qint64 patient = parser.value("patient").toLongLong(&numeric);
    if (parser.value("db").isEmpty() || parser.value("user").isEmpty() || !numeric || patient <= 0 ||
        !parser.positionalArguments().isEmpty()) {
        err << "anticoag-server select: give --db FILE --user U --patient P (P a patient number)\n";
        return 2;
    }
    try {
        auto store = Store::open(parser.value("db"));
        Patients patients(*store);
        const auto duz = patients.findUser(parser.value("user"));
        if (!duz) {
            err << "anticoag-server select: there is no user " << parser.value("user") << "\n";
            return 1;
        }
        patients.select(*duz, patient);
        out << "User " << *duz << " is now working on patient " << patient << "\n";
        return 0;
    } catch (const StoreError &e) {
        err << "anticoag-server select: " << e.what() << "\n";
        return 1;
    }
}

int runSite(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    QCommandLineParser parser;
    parser.addOption({"db", "Database file.", "FILE"});
    parser.addOption({"set", "Change one site value.", "NAME=VALUE"});
    if (!parser.parse(arguments) || parser.value("db").isEmpty() || !parser.positionalArguments().isEmpty()) {
        err << "anticoag-server site: give --db FILE and any number of --set NAME=VALUE\n";
        return 2;
    }
    try {
        auto store = Store::open(parser.value("db"));
        for (const QString &assignment : parser.values("set")) {
            const qsizetype equals = assignment.indexOf(u'=');
            if (equals <= 0) {
                err << "anticoag-server site: --set takes NAME=VALUE, not " << assignment << "\n";
                return 2;
            }
            const QString name = assignment.left(equals);
            const QString value = assignment.mid(equals + 1);
            // The workstations' binding key is a secret: the store keeps only its hash.
            store->setSiteValue(name, name == "iam_bind_key" && !value.isEmpty() ? store->hasher().hash(value)
                                                                                 : value);
        }
        Query values = store->db().query("SELECT name, value FROM site_values ORDER BY name");
        while (values.next())
            out << values.text(0) << "=" << values.text(1).replace(u'\n', QStringLiteral("\\n")) << "\n";
        return 0;
    } catch (const StoreError &e) {
        err << "anticoag-server site: " << e.what() << "\n";
        return 1;
    }
}

} // namespace

int runServerCli(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    const QString command = arguments.value(1);
    const QStringList rest = QStringList{arguments.value(0)} + arguments.mid(2);
    if (command == "--help" || command == "-h" || command == "help") {
        out << usage;
        return 0;
    }
    if (command == "init")
        return runInit(rest, out, err);
    if (command == "serve")
        return runServe(rest, out, err);
    if (command == "select")
        return runSelect(rest, out, err);
    if (command == "site")
        return runSite(rest, out, err);
    err << (command.isEmpty() ? QStringLiteral("anticoag-server: no command given\n")
                              : QStringLiteral("anticoag-server: unknown command %1\n").arg(command))
        << usage;
    return 2;
}
