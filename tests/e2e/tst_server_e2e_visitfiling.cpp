// A visit filed on a live anticoag-server through the tool's broker: it is the newest flowsheet
// entry after the server restarts; a second workstation cannot file on the chart; and a server
// killed with SIGKILL while a long visit is being filed comes back with the chart as it was or
// with the whole visit, never a part of it.
#include "ServerProcess.h"
#include "ServerSession.h"

#include "FlowsheetRecord.h"
#include "Trpcb.h"
#include "VisitFilingLines.h"

#include "Clock.h"
#include "WorkstationFormats.h"

#include <QTest>

#include <csignal>
#include <thread>

namespace {

// Every filing, lock and flowsheet read below uses this one chart, so counts taken before and
// after a filing can be compared.
const QString chart = QStringLiteral("1005");

// Builds the same visit each time apart from the number of comment lines. Passing 0 serves callers
// that want only its dates for an expected text.
TVisitFiling hollowayVisit(int commentLines) {
    const QDate today = Clock::today();
    TVisitFiling visit;
    visit.PatientIEN = chart;
    visit.EntryDate = WorkstationFormats::shortDate(today);
    visit.EncounterDateTime = QStringLiteral("3261222.09");
    visit.ProviderIEN = QStringLiteral("101");
    visit.ProviderShortName = QStringLiteral("DP");
    visit.ClinicKey = QStringLiteral("2;500A");
    visit.BannerInrValue = QStringLiteral("2.6");
    visit.BannerInrDate = visit.EntryDate;
    visit.PillStrength = QStringLiteral("2");
    // The seven doses add up to the total below: 4+4+4+5+4+4+5 = 30. The printed flowsheet is
    // later expected to show both.
    visit.DayMilligrams = QStringList{"4", "4", "4", "5", "4", "4", "5"};
    visit.MilligramTotal = QStringLiteral("30");
    visit.PatientNotice = QStringLiteral("Clinic");
    for (int i = 1; i <= commentLines; ++i)
        visit.Comments << QStringLiteral("Comment line %1 of the visit.").arg(i);
    visit.IndicationText = QStringLiteral("Pulmonary embolism");
    visit.InrGoal = QStringLiteral("2.0-3.0");
    // The text is derived from this date, so the two agree; the filed "Next draw" comment is
    // checked against that text.
    visit.NextDraw = today.addDays(14);
    visit.NextDrawText = WorkstationFormats::shortDate(visit.NextDraw);
    return visit;
}

// "QXAM1 COMPTEST" as the tool sends it: one list parameter.
QString fileVisit(ServerSession &session, const TVisitFiling &visit) {
    TRPCBroker &broker = session.broker();
    broker.SetRemoteProcedure(QStringLiteral("QXAM1 COMPTEST"));
    TParamRecord &list = broker.Param()[0];
    list.PType = TParamType::list;
    // Each subscript and value pair becomes one entry of the single list parameter, so a visit
    // with more comments makes a longer request.
    for (const auto &[subscript, value] : CompletionSubscripts(visit))
        list.Mult[subscript] = value;
    // Throws EBrokerError when the connection is lost, which the kill test expects and catches.
    broker.Call();
    // An empty answer gives an empty string, which fails a comparison with "1" instead of reading
    // past the end.
    return broker.Results().value(0);
}

} // namespace

class TestServerE2eVisitFiling : public QObject {
    Q_OBJECT

    QStringList flowsheet(quint16 port) {
        // A session of its own for each read, closed on return, so the reader holds no connection
        // while the server is stopped or killed.
        ServerSession reader;
        // QVERIFY2 cannot be used here, because it returns without a value. qFail records the
        // failure but does not leave the function.
        if (!reader.open(port, "DEMOPROV1", "PROVIDER#1"))
            QTest::qFail(qPrintable(reader.error()), __FILE__, __LINE__);
        return reader.call("QXAM1 FLOWTT", {chart});
    }

private slots:
    void initTestCase() {
        // Checked ahead of the skip, so an unbuilt server shows as a failure and not as a skipped
        // test.
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        SKIP_WITHOUT_TEST_ENGINE();
    }

    void aFiledVisitIsTheNewestEntryAfterARestart() {
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        // Counted before anything is filed, so the test does not depend on how many entries the
        // demo chart holds.
        const int entries = ParseFlowsheet(flowsheet(server.port())).entries.size();
        {
            // Both sessions sign on with the same codes, so the refusal below turns on the
            // workstation and not on the user.
            ServerSession clinician, other;
            QVERIFY2(clinician.open(server.port(), "DEMOPROV1", "PROVIDER#1"), qPrintable(clinician.error()));
            QVERIFY2(other.open(server.port(), "DEMOPROV1", "PROVIDER#1"), qPrintable(other.error()));
            QCOMPARE(clinician.value("QXAM1 LOCK", {chart + "^101"}), QString("1"));
            const QString refused = fileVisit(other, hollowayVisit(1));
            QVERIFY2(refused.startsWith("0^") && refused.contains("another workstation"),
                     qPrintable(refused));
            TVisitFiling saved = hollowayVisit(1);
            saved.SaveMode = QStringLiteral("TEMPSAVE");
            QCOMPARE(fileVisit(clinician, saved), QString("1"));
            // section() counts from 0, so this is the 13th piece of the fourth line. It holds the
            // marker after a temporary save and must be empty once the visit is completed.
            QCOMPARE(clinician.call("QXAM1 ACDATA", {chart, ""}).value(3).section(u'^', 12, 12),
                     QString("TEMPSAVE"));
            QCOMPARE(fileVisit(clinician, hollowayVisit(2)), QString("1"));
            QCOMPARE(clinician.call("QXAM1 ACDATA", {chart, ""}).value(3).section(u'^', 12, 12), QString());
        }
        QCOMPARE(server.stop(), 0);
        QVERIFY2(server.start(), qPrintable(server.error()));
        const TFlowsheetRecord record = ParseFlowsheet(flowsheet(server.port()));
        // Three filings add one entry: the refused one leaves nothing, and the completed visit
        // takes the place of the temporary save.
        QCOMPARE(record.entries.size(), entries + 1);
        QCOMPARE(record.latest(), record.last());
        QCOMPARE(record.last()->inr(), QString("2.6"));
        // Two comment lines were sent; the third is the "Next draw" line.
        QCOMPARE(record.last()->comments.size(), 3);
        QCOMPARE(record.last()->comments.last(), "Next draw: " + hollowayVisit(0).NextDrawText + " -DP");

        QCOMPARE(server.run({"flowsheet", "--db", server.databasePath(), "--patient", chart}), 0);
        const QString printed = server.lastOutput;
        // Piece 2 of the entry is the number it is printed under, so the match is tied to this
        // entry and not to an older one with the same values.
        const QString newest =
            "Entry " + record.last()->piece(2) + "  " + hollowayVisit(0).EntryDate +
            "  INR 2.6  QZMC  2 mg tablets, 30 mg weekly (4|4|4|5|4|4|5)  notice Clinic  show "
            "0  by PROVIDER,DEMO\n  | Comment line 1 of the visit.\n";
        QVERIFY2(printed.contains(newest), qPrintable(printed.right(600)));
        QVERIFY2(printed.contains("(in progress, kept) was replaced by entry " + record.last()->piece(2)),
                 qPrintable(printed.right(600)));
    }

    // Where the kill falls depends on the machine; whatever it hits, the chart must be whole.
    void aServerKilledWhileFilingKeepsNoPartOfTheVisit_data() {
        QTest::addColumn<int>("delayMs");
        for (int delay : {0, 5, 20, 60, 150})
            QTest::addRow("killed %d ms after sending", delay) << delay;
    }
    void aServerKilledWhileFilingKeepsNoPartOfTheVisit() {
        QFETCH(int, delayMs);
        // Long enough to give the kill a chance to land while the visit is still being sent or
        // stored.
        const int commentLines = 20000;
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        // Kept as raw lines, so that any change to the older entries shows up too, not just a
        // change in their number.
        const QStringList before = flowsheet(server.port());
        {
            ServerSession clinician;
            QVERIFY2(clinician.open(server.port(), "DEMOPROV1", "PROVIDER#1"), qPrintable(clinician.error()));
            QCOMPARE(clinician.value("QXAM1 LOCK", {chart + "^101"}), QString("1"));
            const qint64 pid = server.processId();
            // The kill needs its own thread because fileVisit blocks until the server answers. The
            // process id is copied in, so the thread never touches the server object.
            std::thread killer([pid, delayMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                ::kill(pid_t(pid), SIGKILL);
            });
            // Either outcome is accepted: with a late kill the filing may return normally.
            try {
                fileVisit(clinician, hollowayVisit(commentLines));
            } catch (const EBrokerError &) {
                // The connection went with the server.
            }
            // Joined on both paths: the kill has then been sent before the restart, and destroying
            // a thread that is still joinable would end the test program.
            killer.join();
        }
        // The exit code is not compared here, since a killed server does not end with 0 as in the
        // restart test.
        server.stop();
        QVERIFY2(server.start(), qPrintable(server.error()));
        const QStringList after = flowsheet(server.port());
        // Nothing of the visit was kept, which is one of the two allowed results.
        if (after == before)
            return;
        const TFlowsheetRecord record = ParseFlowsheet(after);
        QCOMPARE(record.entries.size(), ParseFlowsheet(before).entries.size() + 1);
        // Otherwise the whole visit must be there: 20000 comment lines and the "Next draw" line
        // make 20001.
        QCOMPARE(record.last()->comments.size(), commentLines + 1);
        // The older lines must still come first and unchanged, with the new entry after them.
        QCOMPARE(after.mid(0, before.size()), before);
    }
};

QTEST_MAIN(TestServerE2eVisitFiling)
#include "tst_server_e2e_visitfiling.moc"
