// A generated clinic network served by the real anticoag-server and read back through the calls the
// tool makes: each patient's flowsheet and profile are the rows the generator wrote, and the clinic
// workload counts the patients the rows say it should.
#include "FlowsheetRecord.h"
#include "GeneratedNetwork.h"
#include "ProfileRecord.h"
#include "ServerProcess.h"
#include "ServerSession.h"
#include "TemporarySettings.h"

#include "WorkstationFormats.h"

#include <QTest>

#include <sqlite3.h>

#include <cmath>

namespace {

const QDate Today(2026, 12, 22);
const QString TodayText = Today.toString(Qt::ISODate);

// The generated rows, read straight from the file: what the calls must give back.
class Rows {
public:
    explicit Rows(const QString &path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Rows() { sqlite3_close(db); }
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;

    // Each row's columns joined by tabs.
    QStringList query(const QString &sql) {
        QStringList out;
        sqlite3_stmt *q = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &q, nullptr) != SQLITE_OK) {
            QTest::qFail(sqlite3_errmsg(db), __FILE__, __LINE__);
            return out;
        }
        while (sqlite3_step(q) == SQLITE_ROW) {
            QStringList columns;
            for (int c = 0; c < sqlite3_column_count(q); ++c)
                columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, c)));
            out << columns.join(u'\t');
        }
        sqlite3_finalize(q);
        return out;
    }
    QString value(const QString &sql) { return query(sql).value(0); }

private:
    sqlite3 *db = nullptr;
};

} // namespace

class TestServerE2eGenerated : public QObject {
    Q_OBJECT
    TemporarySettings settings;
    ServerProcess server;
    ServerSession session;
    std::unique_ptr<Rows> rows;
    qint64 clinic = 0;

    GeneratedNetwork::CallFunction caller() {
        return [this](const QString &procedure, const QStringList &literals) {
            return session.call(procedure, literals);
        };
    }

    // The clinic's patients the workload counts: on the clinic's roster and not discharged.
    QString activeInClinic() const {
        return QStringLiteral("clinic_ien = %1 AND complexity <> 2").arg(clinic);
    }

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QSKIP("ANTICOAG_SERVER_BIN is not set");
        QCOMPARE(server.run({"generate", "--db", server.databasePath(), "--patients", "200", "--clinics", "2",
                             "--years", "1", "--seed", "11", "--today", TodayText}),
                 0);
        QVERIFY2(server.lastOutput.contains("200 patients in 2 clinics"), qPrintable(server.lastOutput));
        QVERIFY(server.lastOutput.contains("access code GENCLIN1   verify code GENERATED#1"));
        QVERIFY2(server.start({"--today", TodayText}), qPrintable(server.error()));
        QVERIFY2(session.open(server.port(), "GENCLIN1", "GENERATED#1"), qPrintable(session.error()));
        rows = std::make_unique<Rows>(server.databasePath());
        clinic = rows->value("SELECT ien FROM clinics ORDER BY ien LIMIT 1").toLongLong();
    }

    void cleanupTestCase() {
        if (server.processId())
            session.close();
    }

    void aPatientsChartReadsBack_data() {
        QTest::addColumn<QString>("which");
        QTest::newRow("followed, next draw booked")
            << "complexity = 0 AND next_draw_date >= '" + TodayText + "'";
        QTest::newRow("not seen for two months") << "complexity = 0 AND next_draw_date < '" + TodayText + "'";
        QTest::newRow("discharged") << QStringLiteral("complexity = 2");
        QTest::newRow("on the higher goal") << QStringLiteral("inr_goal = '2.5-3.5'");
    }
    void aPatientsChartReadsBack() {
        QFETCH(QString, which);
        const QString patient = rows->value("SELECT min(patient_ien) FROM profiles WHERE " + which);
        QVERIFY2(!patient.isEmpty(), "the network has no such patient");

        const QHash<QString, QStringList> answers =
            GeneratedNetwork::openChart(caller(), patient.toLongLong(), QDateTime(Today, QTime(10, 0)));
        const QStringList entries = rows->query(
            "SELECT inr_date, inr, weekly_dose, daily_doses, pill_strength, show_code FROM flowsheet_entries "
            "WHERE patient_ien = " +
            patient + " ORDER BY inr_date, entry_number");
        const TFlowsheetRecord flowsheet = ParseFlowsheet(answers["QXAM1 FLOWTT"]);
        QCOMPARE(flowsheet.entries.size(), entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QStringList row = entries[i].split(u'\t');
            const TFlowEntry &e = flowsheet.entries[i];
            QCOMPARE(e.inrDate(), WorkstationFormats::shortDate(QDate::fromString(row[0], Qt::ISODate)));
            QCOMPARE(e.inr(), row[1]);
            QCOMPARE(e.weeklyDose(), row[2]);
            QCOMPARE(e.dailyDoses().join(u'|'), row[3]);
            QCOMPARE(e.pillStrength(), row[4]);
            QCOMPARE(e.showCode(), row[5]);
            // The status line the filing writes names the next draw.
            QVERIFY2(e.comments.last().startsWith("Next draw: ") ||
                         e.comments.last().startsWith("Missed Appt"),
                     qPrintable(e.comments.last()));
        }

        const QStringList profile = rows->value("SELECT inr_goal, indication_text, indication_code, "
                                                "coalesce(next_draw_date, ''), complexity FROM profiles "
                                                "WHERE patient_ien = " +
                                                patient)
                                        .split(u'\t');
        const TProfileRecord read = ParseProfile(answers["QXAM1 ACDATA"]);
        QCOMPARE(read.Goal(), profile[0]);
        QCOMPARE(read.IndicationName(), profile[1]);
        QCOMPARE(read.IndicationCode(), profile[2]);
        QCOMPARE(read.Complexity(), profile[4]);
        if (!profile[3].isEmpty())
            QVERIFY2(read.NextDrawText().startsWith(
                         WorkstationFormats::shortDate(QDate::fromString(profile[3], Qt::ISODate))),
                     qPrintable(read.NextDrawText()));

        const QStringList person = answers["QXAM PATIENT"].value(0).split(u'^');
        QCOMPARE(person.value(0), patient);
        QCOMPARE(person.value(1), rows->value("SELECT name FROM patients WHERE ien = " + patient));
        QCOMPARE(
            answers["QXAM INR"].size(),
            rows->value("SELECT count(*) FROM lab_results WHERE test = 'INR' AND patient_ien = " + patient)
                .toInt());
    }

    void theClinicWorkloadCountsTheNetwork() {
        const QHash<QString, QStringList> workload = GeneratedNetwork::clinicWorkload(caller(), clinic);

        // Draws over the 45 days from today: one line a day, the day's count last.
        int booked = 0;
        for (const QString &line : workload["QXAM2 PTAPPT"])
            booked += line.section(u' ', -1).toInt();
        const int expectedBooked =
            rows->value(
                    QStringLiteral("SELECT count(*) FROM profiles WHERE %1 AND next_draw_date BETWEEN '%2' "
                                   "AND date('%2', '+44 days')")
                        .arg(activeInClinic(), TodayText))
                .toInt();
        QVERIFY(expectedBooked > 0);
        QCOMPARE(booked, expectedBooked);

        // Not seen for 60 days: no entry of any kind since.
        const int notSeen =
            rows->value(
                    QStringLiteral("SELECT count(*) FROM profiles f WHERE %1 AND (SELECT max(inr_date) FROM "
                                   "flowsheet_entries e WHERE e.patient_ien = f.patient_ien) < "
                                   "date('%2', '-60 days')")
                        .arg(activeInClinic(), TodayText))
                .toInt();
        QVERIFY(notSeen > 0);
        QCOMPARE(workload["QXAM2 NOACT"].size(), notSeen);

        // In goal at the last visit of the last 30 days, the visit's own goal.
        const QStringList lastVisits = rows->query(
            QStringLiteral(
                "SELECT e.inr, e.inr_goal FROM profiles f JOIN flowsheet_entries e ON e.entry_number = "
                "(SELECT entry_number FROM flowsheet_entries WHERE patient_ien = f.patient_ien ORDER BY "
                "inr_date DESC, entry_number DESC LIMIT 1) WHERE %1 AND e.inr_date >= date('%2', "
                "'-30 days')")
                .arg(activeInClinic(), TodayText));
        int inGoal = 0;
        for (const QString &visit : lastVisits) {
            const double inr = visit.section(u'\t', 0, 0).toDouble();
            const QString goal = visit.section(u'\t', 1);
            const double low = goal.section(u'-', 0, 0).toDouble(), high = goal.section(u'-', 1).toDouble();
            inGoal += !visit.startsWith(u'\t') && inr >= low && inr <= high;
        }
        QVERIFY(inGoal > 0 && inGoal < lastVisits.size());
        const QStringList allGoal = workload["QXAM2 ALLGOAL"];
        QCOMPARE(allGoal.value(0).toInt(), int(std::lround(100.0 * inGoal / double(lastVisits.size()))));
        QCOMPARE(allGoal.size() - 1, lastVisits.size() - inGoal);
    }
};

QTEST_MAIN(TestServerE2eGenerated)
#include "tst_server_e2e_generated.moc"
