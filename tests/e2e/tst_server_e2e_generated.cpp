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

namespace {

const QDate Today(2026, 12, 22);
const QString TodayText = Today.toString(Qt::ISODate);

} // namespace

class TestServerE2eGenerated : public QObject {
    Q_OBJECT
    TemporarySettings settings;
    ServerProcess server;
    ServerSession session;
    std::unique_ptr<GeneratedNetwork::NetworkRows> rows;
    qint64 clinic = 0;

    GeneratedNetwork::CallFunction caller() {
        return [this](const QString &procedure, const QStringList &literals) {
            return session.call(procedure, literals);
        };
    }

private slots:
    void initTestCase() {
        SKIP_WITHOUT_TEST_ENGINE();
        if (ServerProcess::program().isEmpty())
            QSKIP("ANTICOAG_SERVER_BIN is not set");
        QCOMPARE(server.run({"generate", "--db", server.databasePath(), "--patients", "200", "--clinics", "2",
                             "--years", "1", "--seed", "11", "--today", TodayText}),
                 0);
        QVERIFY2(server.lastOutput.contains("200 patients in 2 clinics"), qPrintable(server.lastOutput));
        QVERIFY(server.lastOutput.contains("access code GENCLIN1   verify code GENERATED#1"));
        QVERIFY2(server.start({"--today", TodayText}), qPrintable(server.error()));
        QVERIFY2(session.open(server.port(), "GENCLIN1", "GENERATED#1"), qPrintable(session.error()));
        rows = std::make_unique<GeneratedNetwork::NetworkRows>(server.databasePath());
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
        const GeneratedNetwork::WorkloadCounts expected =
            GeneratedNetwork::expectedWorkload(*rows, clinic, Today);
        QVERIFY2(rows->error().isEmpty(), qPrintable(rows->error()));
        // The network gives each query something to find, and something to leave out.
        QVERIFY(expected.booked > 0 && expected.notSeen > 0);
        QVERIFY(expected.inGoal > 0 && expected.inGoal < expected.visited);
        const QString mismatch =
            GeneratedNetwork::workloadMismatch(GeneratedNetwork::clinicWorkload(caller(), clinic), expected);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

QTEST_MAIN(TestServerE2eGenerated)
#include "tst_server_e2e_generated.moc"
