// A server process killed while it files a visit leaves no part of the visit behind. A child
// process runs the real engine on a database file and completes Samuel Okafor's visit (a new
// entry, the replacement of his entry in progress, the profile with its earlier version); SQLite
// tells it each statement it starts, and at the chosen one the process kills itself with SIGKILL.
// Opened afterwards, as the next start of the server would, the database must hold either the
// chart as it was or the whole visit: as it was for every statement up to the commit, whole after.
#include "tst_server_harness.h"

#include "VisitFilingLines.h"

#include "Clock.h"
#include "WorkstationFormats.h"

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the statement hook does in this process: count the statements started once armed, note
// their text, and die at the chosen one.
struct StatementHook {
    bool armed = false;
    int killAt = 0; // 0: never
    QStringList started;
};
StatementHook hook;

int onStatement(unsigned, void *, void *, void *sql) {
    if (!hook.armed)
        return 0;
    hook.started << QString::fromUtf8(static_cast<const char *>(sql));
    if (hook.started.size() == hook.killAt)
        raise(SIGKILL);
    return 0;
}

// Every connection this process opens from now on reports its statements to the hook.
int traceConnection(sqlite3 *db, char **, const sqlite3_api_routines *) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, nullptr);
    return SQLITE_OK;
}

QList<Wire::Entry> okaforVisit() {
    const QDate today = Clock::today();
    TVisitFiling visit;
    visit.PatientIEN = QStringLiteral("1002");
    visit.EntryDate = WorkstationFormats::shortDate(today);
    visit.EncounterDateTime = QStringLiteral("3261222.0745");
    visit.ProviderIEN = QStringLiteral("101");
    visit.ProviderShortName = QStringLiteral("DP");
    visit.ClinicKey = QStringLiteral("2;500A");
    visit.BannerInrValue = QStringLiteral("3.1");
    visit.BannerInrDate = visit.EntryDate;
    visit.OutsideLabEntered = true;
    visit.OutsideLabLocation = QStringLiteral("HARBORVIEW URGENT CARE");
    visit.OutsideLabDate = today;
    visit.Hct = QStringLiteral("41.5");
    visit.PillStrength = QStringLiteral("2.5");
    visit.DayMilligrams = QStringList{"5", "7.5", "5", "5", "7.5", "5", "5"};
    visit.MilligramTotal = QStringLiteral("40");
    visit.PatientNotice = QStringLiteral("Phone");
    visit.Comments = QStringList{"Seen at urgent care for a chest cold.", "Recheck in one week."};
    visit.IndicationText = QStringLiteral("Mechanical heart valve");
    visit.InrGoal = QStringLiteral("2.5-3.5");
    visit.NextDraw = today.addDays(7);
    visit.NextDrawText = WorkstationFormats::shortDate(visit.NextDraw);
    visit.Complications.minorBleed = true;
    visit.Complications.date = today;
    visit.PatientInstructions = QStringList{"Keep taking 40 mg a week."};
    QList<Wire::Entry> entries;
    for (const auto &[subscript, value] : CompletionSubscripts(visit))
        entries.append({subscript, value});
    return entries;
}

} // namespace

class TestServerKilledFiling : public QObject {
    Q_OBJECT
    ServerHarness harness;
    QString databasePath;

    std::unique_ptr<TestClient> signedOn() {
        auto c = std::make_unique<TestClient>(harness.server());
        c->connect();
        c->signOn(Demo::providerAccess, Demo::providerVerify);
        c->createContext(AnticoagContext);
        return c;
    }

    // The chart as the next start reads it, and every row the visit would add.
    QStringList chart() {
        auto c = signedOn();
        QStringList out = c->call("QXAM1 FLOWTT", "1002").lines();
        out << c->call("QXAM1 ACDATA", "1002").lines();
        Query q =
            harness.store->db().query("SELECT (SELECT count(*) FROM flowsheet_entries) || ' entries, ' || "
                                      "(SELECT count(*) FROM flowsheet_lines) || ' lines, ' || "
                                      "(SELECT count(*) FROM entry_filings) || ' filings, ' || "
                                      "(SELECT count(*) FROM entry_instructions) || ' instructions, ' || "
                                      "(SELECT count(*) FROM entry_replacements) || ' replacements, ' || "
                                      "(SELECT count(*) FROM profile_versions) || ' profile versions'");
        out << (q.next() ? q.text(0) : QStringLiteral("no counts"));
        Query check = harness.store->db().query("PRAGMA integrity_check");
        out << (check.next() ? check.text(0) : QStringLiteral("no check"));
        return out;
    }

    // Files the visit on the current database; with killAt, in a child process that dies at that
    // statement. The statements started, when filed in this process.
    QStringList fileVisit(int killAt) {
        if (killAt == 0) {
            auto c = signedOn();
            c->call("QXAM1 LOCK", "1002^101");
            hook = {true, 0, {}};
            const QString answer =
                c->call("QXAM1 COMPTEST", {{Wire::ParamKind::List, {}, okaforVisit()}}).data;
            hook.armed = false;
            if (answer != "1")
                QTest::qFail(qPrintable("the visit was not filed: " + answer), __FILE__, __LINE__);
            return hook.started;
        }
        harness.stop(); // the child opens the file itself; no connection crosses the fork
        const pid_t child = fork();
        if (child == 0) {
            try {
                harness.store = Store::open(databasePath);
                harness.context = std::make_unique<ServerContext>(*harness.store, harness.registry);
                auto c = signedOn();
                c->call("QXAM1 LOCK", "1002^101");
                hook = {true, killAt, {}};
                c->call("QXAM1 COMPTEST", {{Wire::ParamKind::List, {}, okaforVisit()}});
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            QTest::qFail("the filing process was not killed", __FILE__, __LINE__);
        harness.store = Store::open(databasePath);
        harness.context = std::make_unique<ServerContext>(*harness.store, harness.registry);
        return {};
    }

    void startOnFile(const QString &name) {
        harness.stop();
        databasePath = harness.dir.filePath(name);
        QVERIFY(QFile::copy(harness.templatePath, databasePath));
        harness.store = Store::open(databasePath);
        harness.context = std::make_unique<ServerContext>(*harness.store, harness.registry);
    }

private slots:
    void initTestCase() {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
        harness.makeTemplate();
    }
    void cleanup() { harness.stop(); }

    void aKilledFilingLeavesTheChartAsItWasOrWhole() {
        startOnFile("measure.db");
        const QStringList before = chart();
        const QStringList statements = fileVisit(0);
        const QStringList whole = chart();
        QVERIFY(whole != before);
        const qsizetype commit = statements.indexOf(QStringLiteral("COMMIT"));
        QVERIFY2(commit > 0, qPrintable(statements.join(u'\n')));
        // The kill points include some after the entry's rows were written.
        QVERIFY(!statements.mid(0, commit).filter(QStringLiteral("INSERT INTO flowsheet_lines")).isEmpty());

        for (int killAt = 1; killAt <= statements.size(); ++killAt) {
            startOnFile(QStringLiteral("killed%1.db").arg(killAt));
            fileVisit(killAt);
            const QStringList after = chart();
            const QString at =
                QStringLiteral("killed at statement %1: %2").arg(killAt).arg(statements[killAt - 1]);
            if (killAt <= commit + 1)
                QVERIFY2(after == before, qPrintable(at));
            else
                QVERIFY2(after == whole, qPrintable(at));
        }
    }
};

QTEST_GUILESS_MAIN(TestServerKilledFiling)
#include "tst_server_killedfiling.moc"
