// The generated clinic network: the same seed and day give the same patients, a different seed
// others; the records look like a clinic's (an INR every two to six weeks, the dose changed only
// when the INR was out or missing, both goals, patients discharged and not seen lately); and the
// command refuses to touch a file that holds anything.
#include "ServerCli.h"
#include "ServerProcess.h"
#include "generate/NetworkGenerator.h"
#include "store/SqlDialect.h"
#include "store/Store.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Generates networks for a fixed day and reads them back with plain SQL to judge repeatability,
// clinical plausibility and variety. One network of 400 patients is made before the other slots
// run, and the tests that share it only query it. Further networks get files or databases of their
// own for row-by-row comparison. The last test drives the command line instead and checks its exit
// status, its message and that no file was changed or created. A fixed day keeps the date ranges
// independent of when the tests run.
const QDate Today(2026, 12, 22);

// The tables that hold the patients, every row of each as text, in a fixed order.
QStringList patientRows(const QString &path) {
    auto store = Store::open(path);
    QStringList out;
    // Each query is ordered because SQL promises no row order otherwise, and the lists are later
    // compared position by position.
    for (const char *sql :
         {"SELECT ien, name, sex, birth_date, ssn, street1, city, zip, home_phone FROM patients ORDER BY ien",
          "SELECT * FROM profiles ORDER BY patient_ien", "SELECT * FROM profile_lines ORDER BY 1, 2, 3",
          "SELECT * FROM flowsheet_entries ORDER BY entry_number",
          "SELECT * FROM flowsheet_lines ORDER BY 1, 2, 3", "SELECT * FROM entry_filings ORDER BY 1",
          "SELECT * FROM lab_results ORDER BY id", "SELECT * FROM appointments ORDER BY id",
          "SELECT * FROM notes ORDER BY ien", "SELECT * FROM note_lines ORDER BY 1, 2"}) {
        Query q = store->db().query(sql);
        while (q.next()) {
            QStringList columns;
            for (int c = 0; c < q.columnCount(); ++c)
                columns << q.text(c);
            out << columns.join(u'\t');
        }
    }
    return out;
}

double milligrams(const QString &text) {
    return text.toDouble();
}

} // namespace

class TestServerGenerate : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString network;
    // Numbers the files network1.db, network2.db and so on, so a later network never lands on the
    // shared one.
    int made = 0;

    QString generated(const NetworkPlan &plan) {
        const QString path = dir.filePath(QStringLiteral("network%1.db").arg(++made));
        NetworkGenerator::generate(path, plan);
        return path;
    }

private slots:
    // The plan reads: 400 patients, 3 clinics, 2 years, seed 5, and the day the history ends.
    void initTestCase() { network = generated({400, 3, 2, 5, Today}); }

    void theSameSeedGivesTheSameNetwork() {
        const QStringList first = patientRows(network);
        // Without this floor of 4000 rows, two empty networks would pass as equal.
        QVERIFY(first.size() > 400 * 10);
        QCOMPARE(patientRows(generated({400, 3, 2, 5, Today})), first);
        QVERIFY(patientRows(generated({400, 3, 2, 6, Today})) != first);
    }

    // The PostgreSQL load (COPY, its keys numbered by the writer) gives the rows SQLite's does, and
    // leaves the numbering where a filing goes on from it.
    void bothEnginesHoldTheSameNetwork() {
        if (qEnvironmentVariableIsEmpty("ANTICOAG_TEST_POSTGRES"))
            QSKIP("ANTICOAG_TEST_POSTGRES names no PostgreSQL cluster (scripts/test starts one)");
        const QString postgres = ServerProcess::newPostgresDatabase();
        QVERIFY(!postgres.isEmpty());
        // Declared before the store so that it runs after the store is destroyed: the connection
        // closes before the database is dropped, also when a failed check returns early.
        const auto dropped = qScopeGuard([&] { ServerProcess::dropPostgresDatabase(postgres); });
        NetworkGenerator::generate(postgres, {400, 3, 2, 5, Today});
        QCOMPARE(patientRows(postgres), patientRows(network));

        auto store = Store::open(postgres);
        const std::pair<const char *, const char *> keys[] = {{"lab_results", "id"},
                                                              {"appointments", "id"},
                                                              {"flowsheet_entries", "entry_number"},
                                                              {"notes", "ien"},
                                                              {"patients", "ien"}};
        for (const auto &[table, key] : keys) {
            // nextval uses up a number, so the sequence and the highest key are read in one query:
            // with a highest key of 57 it must yield 58. A lower number would collide with an
            // existing row at the next filing.
            const QByteArray next = QStringLiteral("SELECT nextval('%1'), (SELECT max(%2) FROM %3)")
                                        .arg(SqlDialect::postgresKeySequence(table, key), key, table)
                                        .toUtf8();
            Query q = store->db().query(next.constData());
            QVERIFY(q.next());
            QVERIFY2(q.integer(0) == q.integer(1) + 1, table);
        }
    }

    void eachPatientsHistoryLooksLikeAClinics() {
        auto store = Store::open(network);
        // Sorted so that neighbouring rows of one patient are successive visits; the gap and dose
        // checks below depend on it.
        Query q = store->db().query("SELECT e.patient_ien, e.inr_date, e.inr, e.inr_goal, e.weekly_dose, "
                                    "e.daily_doses, e.show_code FROM flowsheet_entries e "
                                    "ORDER BY e.patient_ien, e.inr_date, e.entry_number");
        qint64 patient = 0;
        QDate lastDate;
        QString lastDose;
        int entries = 0, inGoal = 0, measured = 0, doseChanges = 0;
        while (q.next()) {
            const QDate date = QDate::fromString(q.text(1), Qt::ISODate);
            const QString inr = q.text(2), goal = q.text(3), weekly = q.text(4);
            QVERIFY2(goal == "2.0-3.0" || goal == "2.5-3.5", qPrintable(goal));
            // Weekdays only, and no earlier than 2024-10-23: two years before Today, less 60 days
            // of slack.
            QVERIFY2(date.dayOfWeek() <= 5 && date <= Today && date >= Today.addYears(-2).addDays(-60),
                     qPrintable(q.text(1)));
            double sum = 0;
            for (const QString &day : q.text(5).split(u'|'))
                sum += milligrams(day);
            // The daily doses must add up to the weekly one: 5|7.5|5|5|7.5|5|5 makes 40. The
            // tolerance absorbs floating-point error.
            QVERIFY2(std::abs(sum - milligrams(weekly)) < 0.001, qPrintable(weekly + " from " + q.text(5)));
            // Holds in both directions: show code 3 exactly when the INR is missing.
            QCOMPARE(inr.isEmpty(), q.integer(6) == 3);
            const double low = goal == "2.0-3.0" ? 2.0 : 2.5;
            // Both goals are 1.0 wide and include their bounds, so 3.5 is in goal for 2.5-3.5. A
            // missing INR counts as out, which permits a dose change.
            const bool out = inr.isEmpty() || inr.toDouble() < low || inr.toDouble() > low + 1.0;
            if (q.integer(0) == patient) {
                // Two to six weeks between draws, a visit due on a weekend coming on the Monday.
                const qint64 gap = lastDate.daysTo(date);
                // Two to six weeks is 14 to 42 days. Moving a Saturday visit to Monday adds 2 days
                // to the gap before it and takes 2 from the one after, hence 12 to 44.
                QVERIFY2(gap >= 12 && gap <= 44, qPrintable(QStringLiteral("%1 days").arg(gap)));
                // The dose is compared with the previous visit's, but the INR that must justify
                // the change is this visit's own.
                if (weekly != lastDose) {
                    QVERIFY2(out, qPrintable("the dose changed at an INR in goal: " + inr));
                    ++doseChanges;
                }
            }
            // Carried over only after the comparisons, which need the previous visit's values.
            patient = q.integer(0);
            lastDate = date;
            lastDose = weekly;
            ++entries;
            if (!inr.isEmpty()) {
                ++measured;
                inGoal += !out;
            }
        }
        QVERIFY(entries > 400 * 10);
        // With 9000 measured INRs, more than 4500 and fewer than 8100 must be in goal; missing
        // ones are left out of both counts.
        QVERIFY2(inGoal > measured / 2 && inGoal < measured * 9 / 10,
                 qPrintable(QStringLiteral("%1 of %2 in goal").arg(inGoal).arg(measured)));
        // Shows that the dose rule in the loop was really exercised; with no changes it would hold
        // trivially.
        QVERIFY(doseChanges > 0);
    }

    void theNetworkHasEveryKindOfPatient() {
        auto store = Store::open(network);
        // The day is bound for every query, so those that do not need it mention ?1 in a condition
        // that is always true. A query without a row gives -1, which no check below accepts.
        const auto count = [&](const char *sql) {
            Query q = store->db().query(sql);
            q.bind(1, Today.toString(Qt::ISODate));
            return q.next() ? q.integer(0) : -1;
        };
        QCOMPARE(count("SELECT count(*) FROM profiles WHERE clinic_ien IS NOT NULL AND ?1 <> ''"), 400);
        QVERIFY(count("SELECT count(*) FROM profiles WHERE complexity = 2 AND next_draw_date IS NULL AND "
                      "stop_date = 'Inactive' AND ?1 <> ''") > 0);
        // Overdue patients: ISO dates sort as text in calendar order, so a plain comparison finds
        // draws due before Today.
        QVERIFY(count("SELECT count(*) FROM profiles WHERE complexity = 0 AND next_draw_date < ?1") > 0);
        QVERIFY(
            count("SELECT count(*) FROM profiles WHERE next_draw_date BETWEEN ?1 AND date(?1, '+44 days')") >
            300);
        QVERIFY(count("SELECT count(DISTINCT inr_goal) FROM profiles WHERE ?1 <> ''") == 2);
        QCOMPARE(count("SELECT count(DISTINCT patient_ien) FROM notes WHERE status = 'signed' AND ?1 <> ''"),
                 400);
        QCOMPARE(count("SELECT count(DISTINCT clinic_ien) FROM profiles WHERE ?1 <> ''"), 3);
        Query names = store->db().query("SELECT name, ssn FROM patients");
        static const QRegularExpression name(QStringLiteral("^[A-Z]+,[A-Z]+ [A-Z]$"));
        while (names.next()) {
            QVERIFY2(name.match(names.text(0)).hasMatch(), qPrintable(names.text(0)));
            // Numbers beginning with 666 are not issued as real social security numbers, so a
            // generated patient cannot carry a living person's.
            QVERIFY2(names.text(1).startsWith("666") && names.text(1).size() == 9, qPrintable(names.text(1)));
        }
    }

    void theCommandRefuses_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // A complete set of sizes, so a row that adds it can be refused only for the fault it
        // names. Status 1 stands for the occupied file, 2 for bad arguments.
        const QStringList size{"--patients", "10", "--clinics", "1", "--years", "1"};
        QTest::newRow("a file that holds something")
            << QStringList{"--db", "held.db"} + size << 1 << "already exists";
        QTest::newRow("no patient count")
            << QStringList{"--db", "new.db", "--clinics", "1", "--years", "1"} << 2 << "give --patients";
        QTest::newRow("no clinic") << QStringList{"--db",      "new.db", "--patients", "10",
                                                  "--clinics", "0",      "--years",    "1"}
                                   << 2 << "--clinics takes a whole number from 1 to 99";
        QTest::newRow("a day that is not one")
            << QStringList{"--db", "new.db", "--today", "2026-02-30"} + size << 2 << "--today takes a date";
    }
    void theCommandRefuses() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Rewritten for each row, so every refusal is checked against the same known contents.
        QFile held(dir.filePath("held.db"));
        QVERIFY(held.open(QIODevice::WriteOnly));
        held.write("a site's records");
        held.close();
        // Only the database names are moved into the temporary directory; the other arguments
        // reach the command as written.
        for (QString &argument : arguments)
            if (argument.endsWith(".db"))
                argument = dir.filePath(argument);
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        QCOMPARE(runServerCli(QStringList{"anticoag-server", "generate"} + arguments, outStream, errStream),
                 status);
        errStream.flush();
        QVERIFY2(err.contains(message), qPrintable(err));
        QVERIFY(held.open(QIODevice::ReadOnly));
        QCOMPARE(held.readAll(), QByteArray("a site's records"));
        held.close();
        // A refusal must come before the database file is created, not leave an empty one behind.
        QVERIFY(!QFile::exists(dir.filePath("new.db")));
    }
};

QTEST_GUILESS_MAIN(TestServerGenerate)
#include "tst_server_generate.moc"
