/*
 * Runs one command of the server program: runServerCli() picks it by the first argument and hands
 * the rest to that command's function, whose result is the exit status. In the functions here 0
 * means done, 1 a refusal met while doing the work, and 2 arguments that do not fit. Changes to an
 * opened store are made inside a Transaction and count once it is committed. Most commands finish
 * in one pass, but runServe() builds log, store, context and broker in a fixed order and then
 * stays in Qt's event loop until it is told to stop.
 */
#include "ServerCli.h"

#include "BrokerServer.h"
#include "FlowsheetCli.h"
#include "GenerateCommand.h"
#include "HistoryCli.h"
#include "LogFile.h"
#include "OrdersCommand.h"
#include "PatientCommand.h"
#include "ProtocolCommand.h"
#include "RLQHash.h"
#include "RpcRegistry.h"
#include "ServerContext.h"
#include "SharedServerState.h"
#include "StopSignals.h"
#include "StoreLocation.h"
#include "handlers/Handlers.h"
#include "store/DemoData.h"
#include "store/Lexicon.h"
#include "store/Notes.h"
#include "store/PatientDemoData.h"
#include "store/Patients.h"
#include "store/Store.h"
#include "store/Users.h"
#include "store/WorkloadDemoData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <optional>

namespace {

// More threads than this would only wait on one another for the database.
constexpr int maxWorkers = 256;

// One text for two uses: help prints it to the output with status 0, a missing or unknown command
// gets it on the error stream with status 2. The defaults are written out by hand here while the
// code takes them from elsewhere, such as 9200 for the port in runServe() and the session limits
// from ServerLimits, so a change there has to be repeated in this text.
const char *const usage = R"(Usage: anticoag-server COMMAND [OPTIONS]

The reference clinical server of Anticoagulation Management.

Every --db names the store: a SQLite file, a PostgreSQL connection string (postgresql://... or
libpq's key=value words; several server processes may serve one PostgreSQL database), or @FILE,
a file whose first line is either. With no --db the variable ANTICOAG_DB names it. Keep
passwords out of the command line: in the @FILE, in ANTICOAG_DB, or in PGPASSWORD or ~/.pgpass.

Commands:
  init --db FILE [--demo] [--force]
      Create a new database with the built-in lexicon (ICD-10-CM, ICD-9-CM and a few demo clinical
      terms). --demo fills it with a demonstration clinic and prints the demo users' codes. An
      existing file is kept unless --force is given; a PostgreSQL database must be empty.
  serve --db FILE [--listen ADDR] [--port N] [--max-sessions N] [--max-unsigned N]
        [--idle-timeout SECONDS] [--connect-timeout SECONDS] [--request-timeout SECONDS]
        [--store-limit MIB] [--workers N] [--scramble-table FILE] [--today YYYY-MM-DD]
        [--synonyms FILE] [--log FILE [--log-max SIZE]]
      Serve the database. Defaults: --listen 127.0.0.1, --port 9200, --max-sessions 200 (signed-on
      sessions), --max-unsigned 400 (connections not signed on yet, counted apart so they cannot
      take signed-on places), idle time-out from the site's broker time-out, --connect-timeout 5
      (for a new connection's connect request), --request-timeout 20 (for a request once begun),
      no store limit (--store-limit: the most the database may grow to; a filing past it is
      refused, and nothing of it kept), one worker thread per processor core (--workers: the
      threads that serve the sessions, each with its own connection to the database). --today
      fixes the day the server takes as today (the time of day stays real), for training and
      tests. --synonyms adds a site's own lexicon synonyms to the built-in ones (lines of "words =
      the words they stand for"; a malformed line is refused). The call log goes to standard
      output, or with --log to FILE, which is rotated when it would pass --log-max (mebibytes, as
      100 or 100M, the default, or kibibytes, as 512K; 16K at least): it becomes FILE.1, the older
      files move up to FILE.3 and the oldest goes. Stops cleanly on SIGINT or SIGTERM.
  select --db FILE --user U --patient P
      Make patient P (a patient number) the one user U (a user number or name) is working on, as
      the record application does when its user selects a patient.
  site --db FILE [--set NAME=VALUE]...
      Show the site's values (server name, broker time-out, attempt limit, verify-code rules,
      code hashing cost, sign-on throttle and the rest), or change them; a value that does not fit
      is refused. The context manager's secrets are shown only as set or not.
  notes --db FILE --patient P
      Print patient P's progress notes, oldest first: number, title, status (unsigned, signed or
      deleted, which is kept), author, cosigner, signing time, visit and location, then the text.
  history --db FILE --patient P
      Print the earlier versions of patient P's corrected or deleted flowsheet entries, by entry and
      oldest first: what changed it (changed or deleted), when and by whom, then the entry as it was.
  orders --db FILE --patient P
      Print patient P's lab orders, oldest first: number, item, collection day and time, ordering
      provider, location, and who entered the order when.
  flowsheet --db FILE --patient P
      Print patient P's flowsheet as the tool shows it, oldest first: each entry with its INR,
      lab, doses, patient notice, show code and who entered it, then its comments (|) and
      complications (!); then the entries in progress that later filings replaced, which are kept.
  protocol --db FILE --clinic C [--set FILE]
      Print clinic C's (a clinic number, key or name) maintenance dosing protocol as a plain text
      table, or first replace it by the table in FILE: "Protocol: NAME", "Reviewed: YYYY-MM-DD",
      then "band | change | omit | recheck | advice" rows, lowest band first, each band written
      against the goal's low (L) and high (H) ends ("INR < L-0.5", "L-0.5 <= INR < L", "INR > H+1.5").
      The bands must cover every INR once for every goal, changes lie from -50% to +50% and
      rechecks from 1 to 84 days ("-": the clinic's usual interval); a file that breaks a rule is
      refused with its line named, and nothing is changed. A clinic without a protocol of its own
      has the tool advise from its built-in one.
  lexicon --db FILE --icd10cm ORDERFILE | --builtin
      Replace the lexicon's ICD-10-CM codes by those of an official order file (fixed-width: order
      number, code, billable flag, short and long description); a file with a malformed line is
      refused and the database is left as it was. --builtin puts the built-in code sets in place
      of the whole lexicon (for a database made before the server had one).
  generate --db FILE|URI --patients N --clinics K --years Y [--seed S] [--today YYYY-MM-DD]
      Create a new database (as init does) holding a synthetic clinic network for benchmarks: K
      clinics with one clinician each, whose codes are printed, and N invented patients (at most
      999999) spread over them, each with a profile, Y years of flowsheet entries up to today (an INR
      every two to six weeks, the dose changed when it is out of the goal), laboratory INRs, the next
      draw and an intake note. Some patients were discharged, some not seen for two months. The same
      seed (default 1) and day give the same patients. The file must not exist; a PostgreSQL
      database must be empty (it is loaded with COPY and analyzed).
  --help
      Show this text.
)";

// Clears the way for a new SQLite file. The -wal and -shm files are SQLite's companions of the old
// database, its write-ahead log and the index to that log; left behind, they would lie beside a
// new file they do not belong to. They may be absent, as after an orderly close, and are then
// passed over. The first file that cannot be removed ends the loop, with those before it already
// gone.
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
    parser.addOption({"db", "Database file, PostgreSQL connection string, or @FILE holding either.", "DB"});
    parser.addOption({"demo", "Fill it with the demonstration clinic."});
    parser.addOption({"force", "Replace an existing file."});
    if (!parser.parse(arguments)) {
        err << "anticoag-server init: " << parser.errorText() << "\n";
        return 2;
    }
    const QString path = storeLocation(parser);
    if (path.isEmpty() || !parser.positionalArguments().isEmpty()) {
        err << "anticoag-server init: give the database as --db FILE and nothing else\n";
        return 2;
    }
    // Only a SQLite file can be found by its path, so the existence test and --force apply to that
    // case alone; a PostgreSQL location goes straight on to Store::create().
    if (!Database::isPostgreSQL(path) && QFile::exists(path)) {
        if (!parser.isSet("force")) {
            err << "anticoag-server init: " << path << " already exists; give --force to replace it\n";
            return 1;
        }
        if (!removeDatabaseFiles(path, err))
            return 1;
    }
    try {
        auto store = Store::create(path);
        // The lexicon is committed on its own before the demo data is begun, so a failure while
        // adding the clinic leaves a created database that has its lexicon. For a file, another
        // init then needs --force.
        Transaction lexicon(store->db());
        Lexicon(*store).loadShipped();
        lexicon.commit();
        out << "Created " << describeStore(path) << "\n";
        if (parser.isSet("demo")) {
            Transaction transaction(store->db());
            const QList<DemoUser> users = addDemoData(*store);
            // Committed before anything about the users is printed, so no code is shown for a user
            // who was not stored.
            transaction.commit();
            out << "Demonstration users (demo only, never for real patients):\n";
            for (const DemoUser &user : users) {
                out << "  " << user.name << " (" << user.role << ")\n"
                    << "      access code " << user.accessCode << "   verify code " << user.verifyCode;
                if (!user.signatureCode.isEmpty())
                    out << "   signature code " << user.signatureCode;
                out << "\n";
            }
            out << "Demonstration patients (invented):\n";
            for (const DemoPatient &patient : demoPatients() + workloadDemoPatients())
                out << "  " << patient.ien << " " << patient.name << ": " << patient.shows << "\n";
        }
        return 0;
    } catch (const StoreError &e) {
        err << "anticoag-server init: " << e.what() << "\n";
        return 1;
    }
}

// Gives the fallback when the option is absent, the number when it is in range, and nothing, after
// a message, when it is not. The fallback is not held against the range, which lets a caller use a
// value outside it for "not given": --idle-timeout takes 1 to 86400 but falls back to 0. An empty
// text, a fraction and a number too large for an int all fail in toInt() and get the same message.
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

// `localhost` is the one name taken, and it means the IPv4 loopback address. setAddress() reads
// numeric addresses and looks nothing up, so other host names are refused.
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

// Mebibytes, also with M after the number, or kibibytes with K.
std::optional<qint64> logMaxOption(const QCommandLineParser &parser, QTextStream &err) {
    // In bytes: the default is 104857600, the floor 16384, and the ceiling 2^40, which is the
    // 1048576M named in the message.
    constexpr qint64 fallback = qint64(100) << 20, least = qint64(16) << 10, most = qint64(1) << 40;
    if (!parser.isSet("log-max"))
        return fallback;
    QString text = parser.value("log-max");
    // Only a capital K or M is cut off. A small letter stays in the text, where toLongLong() then
    // refuses it.
    const bool kibibytes = text.endsWith(u'K');
    if (kibibytes || text.endsWith(u'M'))
        text.chop(1);
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // The number is bounded before it is shifted: at most 2^30, so even a shift by 20 ends at 2^50
    // and fits a qint64. What is unreadable, zero, negative or too large becomes 0, which lies
    // below `least`, so the one test after this refuses it too. "512K" gives 512 << 10 = 524288
    // and passes; "8K" gives 8192 and does not. A leading plus is tested for separately because
    // toLongLong() accepts it.
    const qint64 bytes = ok && number > 0 && number <= (most >> 10) ? number << (kibibytes ? 10 : 20) : 0;
    if (bytes < least || bytes > most || text.startsWith(u'+')) {
        err << "anticoag-server serve: --log-max takes mebibytes (100 or 100M) or kibibytes (512K), "
               "from 16K to 1048576M, not "
            << parser.value("log-max") << "\n";
        return std::nullopt;
    }
    return bytes;
}

std::optional<QDate> dayOption(const QString &text, QTextStream &err) {
    // Qt alone would also take other ISO forms; the option promises exactly one.
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate day = QDate::fromString(text, Qt::ISODate);
    // The pattern alone would pass "2026-02-30"; isValid() refuses it, since February has no such
    // day.
    if (!form.match(text).hasMatch() || !day.isValid()) {
        err << "anticoag-server serve: --today takes a date as YYYY-MM-DD, not " << text << "\n";
        return std::nullopt;
    }
    return day;
}

// Settles everything that can be refused before it announces that it serves: options with status
// 2, then files, database, shared state and the listening address with status 1. The order of the
// local objects matters as well. They are destroyed in reverse, so the broker goes first, then the
// shared state, the timer and the context with its log, and only after these the store and the log
// file. Moving a declaration can leave one object using another that is already gone.
int runServe(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    QCommandLineParser parser;
    parser.addOption({"db", "Database file, PostgreSQL connection string, or @FILE holding either.", "DB"});
    parser.addOption({"listen", "Address to listen on.", "ADDR", "127.0.0.1"});
    parser.addOption({"port", "Port to listen on (0: any free port).", "N"});
    parser.addOption({"max-sessions", "Most sessions at once.", "N"});
    parser.addOption({"max-unsigned", "Most connections not signed on at once.", "N"});
    parser.addOption({"idle-timeout", "Seconds a connection may stay silent.", "SECONDS"});
    parser.addOption({"connect-timeout", "Seconds a new connection has for its connect request.", "SECONDS"});
    parser.addOption({"request-timeout", "Seconds a request once begun has to arrive whole.", "SECONDS"});
    parser.addOption({"store-limit", "Most mebibytes the database may grow to.", "MIB"});
    parser.addOption({"workers", "Threads serving the sessions.", "N"});
    parser.addOption({"scramble-table", "File with the site's scramble table.", "FILE"});
    parser.addOption({"today", "The day the server takes as today.", "YYYY-MM-DD"});
    parser.addOption({"synonyms", "File with the site's own lexicon synonyms.", "FILE"});
    parser.addOption({"log", "File the call log goes to.", "FILE"});
    parser.addOption({"log-max", "Size at which the log file is rotated.", "SIZE"});
    if (!parser.parse(arguments)) {
        err << "anticoag-server serve: " << parser.errorText() << "\n";
        return 2;
    }
    const QString path = storeLocation(parser);
    if (path.isEmpty() || !parser.positionalArguments().isEmpty()) {
        err << "anticoag-server serve: give the database as --db FILE\n";
        return 2;
    }
    // The options are all read before their results are tested, so one run reports each value that
    // does not fit and not just the first.
    const auto address = listenAddress(parser.value("listen"), err);
    const auto port = wholeNumberOption(parser, "port", 0, 65535, 9200, err);
    ServerLimits limits;
    const auto maxSessions = wholeNumberOption(parser, "max-sessions", 1, 100000, limits.maxSessions, err);
    const auto maxUnsigned =
        wholeNumberOption(parser, "max-unsigned", 1, 100000, limits.maxUnsignedConnections, err);
    // The 0 here means that no time was given, and the idle time-out then comes from the site's
    // broker time-out.
    const auto idleSeconds = wholeNumberOption(parser, "idle-timeout", 1, 86400, 0, err);
    const auto connectSeconds =
        wholeNumberOption(parser, "connect-timeout", 1, 3600, limits.connectSeconds, err);
    const auto requestSeconds =
        wholeNumberOption(parser, "request-timeout", 1, 3600, limits.requestSeconds, err);
    // Here too 0 stands for an absent option, that is for no limit. The most that can be asked
    // for, 1 << 30 mebibytes, still fits an int and amounts to 2^50 bytes.
    const auto storeLimit = wholeNumberOption(parser, "store-limit", 1, 1 << 30, 0, err);
    const auto workers =
        wholeNumberOption(parser, "workers", 1, maxWorkers, QThread::idealThreadCount(), err);
    // An absent option and a refused one both leave this empty. The test further down tells them
    // apart by asking isSet("today") again.
    const std::optional<QDate> today =
        parser.isSet("today") ? dayOption(parser.value("today"), err) : std::optional<QDate>();
    const auto logMax = logMaxOption(parser, err);
    // `logMax` has a value even when the option is absent, so the option itself is asked for here.
    if (parser.isSet("log-max") && !parser.isSet("log")) {
        err << "anticoag-server serve: --log-max is for the file named by --log; standard output is "
               "kept or cut by whoever reads it\n";
        return 2;
    }
    if (!address || !port || !maxSessions || !maxUnsigned || !idleSeconds || !connectSeconds ||
        !requestSeconds || !storeLimit || !workers || (parser.isSet("today") && !today) || !logMax)
        return 2;
    limits.maxSessions = *maxSessions;
    limits.maxUnsignedConnections = *maxUnsigned;
    limits.idleSeconds = *idleSeconds;
    limits.connectSeconds = *connectSeconds;
    limits.requestSeconds = *requestSeconds;
    limits.storeLimitMiB = *storeLimit;

    if (parser.isSet("scramble-table")) {
        QString error;
        const auto table = RLQHash::ScrambleTable::fromFile(parser.value("scramble-table"), &error);
        if (!table) {
            err << "anticoag-server serve: " << error << "\n";
            return 1;
        }
        // The table is set for the whole process and not for one context, so it is put in place
        // before anything is served.
        RLQHash::setCurrentTable(*table);
    }

    // Made before the context, whose log writes its last lines into it as it goes.
    LogFile logFile = parser.isSet("log") ? LogFile(parser.value("log"), *logMax) : LogFile::standardOutput();
    // Standard output is open already and has no path, so open() is called for a named file only.
    // A log that cannot be written ends the start here, before the database is opened.
    if (parser.isSet("log") && !logFile.open()) {
        err << "anticoag-server serve: " << logFile.error() << "\n";
        return 1;
    }
    // Declared outside the try block because it has to live as long as the context made from it
    // below.
    std::unique_ptr<Store> store;
    try {
        store = Store::open(path);
    } catch (const StoreError &e) {
        err << "anticoag-server serve: " << e.what() << "\n";
        return 1;
    }
    const RpcRegistry registry = allHandlers();
    ServerContext context(*store, registry, limits);
    // Pinned before the server listens, so no session can see the real day first. Without --today
    // the clock is left alone.
    if (today)
        context.clock.pinToday(*today);
    if (parser.isSet("synonyms")) {
        QFile file(parser.value("synonyms"));
        if (!file.open(QIODevice::ReadOnly)) {
            err << "anticoag-server serve: cannot read " << file.fileName() << ": " << file.errorString()
                << "\n";
            return 1;
        }
        // add() hands back the problem instead of throwing. Its text reads on from the file name
        // in the message, and the server does not start with a synonym file that was refused.
        if (const auto problem = context.synonyms.add(file.readAll())) {
            err << "anticoag-server serve: " << file.fileName() << " " << *problem << "\n";
            return 1;
        }
    }
    // Lines are written a few times a second rather than one write per call, which would cost a
    // busy server a good part of its time; a filing's line is written before its answer goes.
    context.log.writeTo([&logFile](QByteArrayView lines) { logFile.write(lines); });
    // The timer fires only while this thread's event loop runs, that is from exec() on. At 200 ms
    // it comes about five times a second, which limits how long an ordinary line waits in its
    // batch; a batch that reaches its size limit goes out sooner, handed over by the thread that
    // filled it.
    QTimer flusher;
    QObject::connect(&flusher, &QTimer::timeout, [&] { context.log.flush(); });
    flusher.start(200);

    // The processes on one PostgreSQL database share their record locks and sign-on failures.
    std::unique_ptr<SharedServerState> shared;
    // With SQLite `shared` stays null, and the locks and the throttle are kept in this process.
    // shareThrough() stores a bare pointer, which LockTable reads without taking its mutex, so it
    // has to be set before the broker exists and the object has to outlive the broker.
    if (store->db().engine() == Engine::PostgreSQL) {
        try {
            shared = std::make_unique<SharedServerState>(path);
        } catch (const StoreError &e) {
            err << "anticoag-server serve: " << e.what() << "\n";
            return 1;
        }
        context.locks.shareThrough(shared.get());
        context.throttle.shareThrough(shared.get());
    }
    BrokerServer server(context, *workers);
    QString error;
    // The range check above keeps the port within 0 to 65535, so narrowing it to 16 bits changes
    // nothing. With port 0 the system chooses a free one, which is why the line announced below
    // prints server.port() and not the option.
    if (!server.listen(*address, quint16(*port), &error)) {
        err << "anticoag-server serve: cannot listen on " << address->toString() << " port " << *port << ": "
            << error << "\n";
        return 1;
    }
    // The lines gathered so far go out first, so they do not wait for the stopping. Lines logged
    // during stop() still reach the file when the context's log is destroyed at the end of
    // runServe(). quit() makes exec() return 0, and that becomes the exit status.
    onStopSignals(&server, [&] {
        context.log.flush();
        out << "anticoag-server: stopping" << Qt::endl;
        server.stop();
        QCoreApplication::quit();
    });
    // Qt::endl also flushes the stream. Without that the line could sit in the buffer for as long
    // as the server runs, and a script waiting for it, or for the port it names, would not see it.
    out << "anticoag-server: serving " << describeStore(path) << " on " << address->toString() << " port "
        << server.port() << " with " << *workers << (*workers == 1 ? " worker" : " workers") << Qt::endl;
    return QCoreApplication::exec();
}

int runSelect(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    QCommandLineParser parser;
    parser.addOption({"db", "Database file, PostgreSQL connection string, or @FILE holding either.", "DB"});
    parser.addOption({"user", "User number or name.", "U"});
    parser.addOption({"patient", "Patient number.", "P"});
    if (!parser.parse(arguments)) {
        err << "anticoag-server select: " << parser.errorText() << "\n";
        return 2;
    }
    bool numeric = false;
    const qint64 patient = parser.value("patient").toLongLong(&numeric);
    // `numeric` is false for a missing or empty --patient as well as for one that is no number, so
    // the tests here cover all three. Nothing has been opened yet when they fail.
    if (storeLocation(parser).isEmpty() || parser.value("user").isEmpty() || !numeric || patient <= 0 ||
        !parser.positionalArguments().isEmpty()) {
        err << "anticoag-server select: give --db FILE --user U --patient P (P a patient number)\n";
        return 2;
    }
    try {
        auto store = Store::open(storeLocation(parser));
        Patients patients(*store);
        // --user may hold a number or a name. What findUser() returns is used from here on, in the
        // update and in the message, so the message shows which user a name was taken to mean.
        const auto duz = patients.findUser(parser.value("user"));
        if (!duz) {
            err << "anticoag-server select: there is no user " << parser.value("user") << "\n";
            return 1;
        }
        Transaction transaction(store->db());
        patients.select(*duz, patient);
        transaction.commit();
        out << "User " << *duz << " is now working on patient " << patient << "\n";
        return 0;
    } catch (const StoreError &e) {
        err << "anticoag-server select: " << e.what() << "\n";
        return 1;
    }
}

// Makes the changes first and lists the values afterwards. Without --set the loop has nothing to
// do and the command only shows. The listing is queried after the commit, so it gives the values
// as stored, the new ones among them.
int runSite(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    QCommandLineParser parser;
    parser.addOption({"db", "Database file, PostgreSQL connection string, or @FILE holding either.", "DB"});
    parser.addOption({"set", "Change one site value.", "NAME=VALUE"});
    if (!parser.parse(arguments) || storeLocation(parser).isEmpty() ||
        !parser.positionalArguments().isEmpty()) {
        err << "anticoag-server site: give --db FILE and any number of --set NAME=VALUE\n";
        return 2;
    }
    try {
        auto store = Store::open(storeLocation(parser));
        // All the changes or none: a refused one leaves the others unmade too.
        Transaction transaction(store->db());
        for (const QString &assignment : parser.values("set")) {
            const qsizetype equals = assignment.indexOf(u'=');
            // Catches a text without an equals sign (-1) and one that starts with it (0), where
            // the name would be empty. Returning here passes the commit by, so assignments earlier
            // on the command line are not kept either.
            if (equals <= 0) {
                err << "anticoag-server site: --set takes NAME=VALUE, not " << assignment << "\n";
                return 2;
            }
            // Split at the first equals sign: "a=b=c" gives the name "a" and the value "b=c", so a
            // value may contain the sign itself. "a=" gives an empty value.
            const QString name = assignment.left(equals);
            const QString value = assignment.mid(equals + 1);
            // The workstations' binding key is a secret: the store keeps only its hash.
            store->setSiteValue(name, name == "iam_bind_key" && !value.isEmpty() ? store->hasher().hash(value)
                                                                                 : value);
        }
        transaction.commit();
        // The context manager's values open sessions to whoever reads them: shown only as set.
        static const QStringList secrets{"ccow_token", "ccow_vault_first", "ccow_vault_second"};
        Query values = store->db().query("SELECT name, value FROM site_values ORDER BY name");
        while (values.next()) {
            const QString name = values.text(0);
            QString value = values.text(1);
            // An empty secret is left empty, so the listing still tells a value that is set from
            // one that is not.
            if (secrets.contains(name) && !value.isEmpty())
                value = QStringLiteral("(set)");
            // A line break inside a value is printed as a backslash and an n, so each value stays
            // on one line of NAME=VALUE.
            out << name << "=" << value.replace(u'\n', QStringLiteral("\\n")) << "\n";
        }
        return 0;
    } catch (const StoreError &e) {
        err << "anticoag-server site: " << e.what() << "\n";
        return 1;
    }
}

// Text for a user who may be absent: "none" without a number, the name when the user is on file,
// and otherwise the number itself, so a note still says whose it is when the user cannot be found.
QString userText(Users &users, const std::optional<qint64> &duz) {
    if (!duz)
        return QStringLiteral("none");
    const auto user = users.user(*duz);
    return user ? user->name : QString::number(*duz);
}

int runNotes(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    // runPatientCommand() deals with the arguments, the store and the unknown patient, so the
    // lambda holds just the printing. Its own `out` parameter hides the outer one;
    // runPatientCommand() passes the same stream through. A patient without notes gets a sentence
    // saying so, and the status is still 0.
    return runPatientCommand(
        QStringLiteral("notes"), arguments, out, err,
        [](Store &store, const PatientRecord &person, QTextStream &out) {
            const qint64 patient = person.ien;
            Users users(store);
            const QList<NoteRecord> notes = Notes(store).forPatient(patient);
            if (notes.isEmpty())
                out << "Patient " << patient << " has no progress notes\n";
            for (const NoteRecord &note : notes) {
                out << "Note " << note.ien << "  " << note.title << "  " << note.status << "\n"
                    << "  author " << userText(users, note.authorDuz) << "   cosigner "
                    << userText(users, note.cosignerDuz) << "   created "
                    << note.created.toString(Qt::ISODate) << "   signed "
                    << (note.signedAt ? note.signedAt->toString(Qt::ISODate) : QStringLiteral("no")) << "\n"
                    << "  visit " << note.visit << "   location "
                    << (note.location.isEmpty() ? QStringLiteral("none") : note.location) << "\n";
                // The bar sets the note's text apart from its heading, so a line of text that
                // happens to begin with "Note" is not taken for the next note.
                for (const QString &line : note.lines)
                    out << "  | " << line << "\n";
            }
        });
}

// The order file read and checked whole before the database is opened, so a refused file
// changes nothing.
std::optional<LexiconSources::ParsedCodes> readOrderFile(const QString &path, QTextStream &err) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "anticoag-server lexicon: cannot read " << path << ": " << file.errorString() << "\n";
        return std::nullopt;
    }
    LexiconSources::ParsedCodes codes = LexiconSources::parseOrderFile(file.readAll());
    // A non-empty error refuses the file as a whole, including rows that were read before the
    // malformed line. The error text reads on from the path in the message.
    if (!codes.error.isEmpty()) {
        err << "anticoag-server lexicon: " << path << " " << codes.error << "; nothing was changed\n";
        return std::nullopt;
    }
    return codes;
}

// Either swaps the ICD-10-CM codes for those of an order file or loads the built-in lexicon. Both
// ways run in one transaction, and a StoreError on the way passes the commit by.
int runLexicon(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    QCommandLineParser parser;
    parser.addOption({"db", "Database file, PostgreSQL connection string, or @FILE holding either.", "DB"});
    parser.addOption({"icd10cm", "ICD-10-CM order file.", "ORDERFILE"});
    parser.addOption({"builtin", "The code sets built into the server."});
    const bool parsed = parser.parse(arguments);
    const bool builtin = parser.isSet("builtin");
    const QString orderPath = parser.value("icd10cm");
    // The comparison demands exactly one of the two sources. With both given it reads true ==
    // true, with neither false == false, and both are refused; --builtin alone gives true == false
    // and goes on. An --icd10cm with an empty value counts as not given.
    if (!parsed || storeLocation(parser).isEmpty() || builtin == !orderPath.isEmpty() ||
        !parser.positionalArguments().isEmpty()) {
        err << "anticoag-server lexicon: give --db FILE and either --icd10cm ORDERFILE or --builtin\n";
        return 2;
    }
    std::optional<LexiconSources::ParsedCodes> codes;
    // `codes` is filled only for an order file and stays empty with --builtin. The branch below
    // that uses codes->rows is therefore reached only after readOrderFile() has succeeded.
    if (!builtin && !(codes = readOrderFile(orderPath, err)))
        return 1;
    try {
        auto store = Store::open(storeLocation(parser));
        Lexicon lexicon(*store);
        Transaction transaction(store->db());
        if (builtin) {
            lexicon.loadShipped();
            // The counts are taken on the same connection inside the open transaction, so they
            // include the terms just loaded although nothing is committed yet.
            out << "Loaded the built-in lexicon: " << lexicon.termCount(LexiconSources::icd10cm)
                << " ICD-10-CM, " << lexicon.termCount(LexiconSources::icd9cm) << " ICD-9-CM and "
                << lexicon.termCount(LexiconSources::snomedCt) << " demo clinical terms\n";
        } else {
            out << "Loaded " << lexicon.replaceIcd10cm(codes->rows) << " ICD-10-CM codes from " << orderPath
                << "\n";
        }
        transaction.commit();
        return 0;
    } catch (const StoreError &e) {
        err << "anticoag-server lexicon: " << e.what() << "\n";
        return 1;
    }
}

} // namespace

// Entry point for the whole program: it returns the exit status and leaves ending the process to
// the caller. A new command needs a branch here and a paragraph in `usage`.
int runServerCli(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    // value(1) gives an empty text when there is no such argument, so a call without a command
    // matches no branch and ends in the message at the bottom.
    const QString command = arguments.value(1);
    // The command word is taken out and the program name kept, because QCommandLineParser skips
    // the first entry as the program's name. From "anticoag-server notes --db F" the command's
    // function gets "anticoag-server --db F"; without the name in front, --db itself would be
    // skipped.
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
    if (command == "lexicon")
        return runLexicon(rest, out, err);
    if (command == "notes")
        return runNotes(rest, out, err);
    if (command == "history")
        return runHistory(rest, out, err);
    if (command == "orders")
        return runOrdersCommand(rest, out, err);
    if (command == "flowsheet")
        return runFlowsheet(rest, out, err);
    if (command == "protocol")
        return runProtocolCommand(rest, out, err);
    if (command == "generate")
        return runGenerateCommand(rest, out, err);
    // An empty command and an unknown one get different first lines, then the same usage text. It
    // goes to the error stream here, so a script that reads the output does not take it for a
    // result.
    err << (command.isEmpty() ? QStringLiteral("anticoag-server: no command given\n")
                              : QStringLiteral("anticoag-server: unknown command %1\n").arg(command))
        << usage;
    return 2;
}
