#include "ServerCli.h"

#include "store/DemoData.h"
#include "store/Store.h"

#include <QCommandLineParser>
#include <QFile>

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
        }
        return 0;
    } catch (const StoreError &e) {
        err << "anticoag-server init: " << e.what() << "\n";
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
    err << (command.isEmpty() ? QStringLiteral("anticoag-server: no command given\n")
                              : QStringLiteral("anticoag-server: unknown command %1\n").arg(command))
        << usage;
    return 2;
}
