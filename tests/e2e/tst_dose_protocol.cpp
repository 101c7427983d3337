// The clinics' dosing protocols on a live demo server: the main clinic's reviewed protocol read by
// the tool and advised from, the north clinic falling back to the built-in protocol, a protocol
// set with `anticoag-server protocol` reaching the tool and a refused table changing nothing, and
// an older server that lacks the procedure.
#include "CannedSignOnServer.h"
#include "DoseAdvice.h"
#include "MessageBoxResponder.h"
#include "ProtocolCalls.h"
#include "QXNet.h"
#include "ServerProcess.h"
#include "SessionOpening.h"
#include "TemporarySettings.h"
#include "Trpcb.h"
#include "WorkstationFormats.h"

#include <QFile>
#include <QTest>

namespace {

const QString Context = QStringLiteral("QXAM ANTICOAGULATION CONTEXT");
// Each value is a clinic key as the procedure takes it. The command line reaches the north clinic
// by the part before the semicolon, "2", or by its name.
const QString MainClinic = QStringLiteral("1;500");
const QString NorthClinic = QStringLiteral("2;500A");

// INR 1.7 for a goal of 2.0-3.0 on 30 mg a week of 5 mg tablets.
TDoseAdviceInput belowGoal() {
    // Five days of 5 mg and two of 2.5 mg make 25 + 5 = 30 mg. The visit date is fixed so that
    // recheck dates can be compared exactly.
    TDoseAdviceInput input;
    input.inr = "1.7";
    input.goal = "2.0-3.0";
    input.dayMilligrams = {"5", "5", "5", "5", "5", "2.5", "2.5"};
    input.pillStrength = "5";
    input.visitDate = QDate(2027, 1, 4);
    return input;
}

const QString northProtocol = QStringLiteral(R"(# written by the north clinic's lead
Protocol: North County dosing
Reviewed: 2026-12-01
Band | Change | Omit | Recheck | Advice
INR < L | +10% | 0 | 10 | Below goal: raise by 10%.
L <= INR <= H | 0% | 0 | - | In goal.
INR > H | -10% | 0 | 10 | Above goal: lower by 10%.
)");

} // namespace

// The tests share one server and its database, and Qt Test runs the slots in the order declared.
// The north clinic must be checked for the built-in protocol before protocolSetFromTheCommandLine
// stores a table for it, since nothing takes that table out again.
class TestDoseProtocol : public QObject {
    Q_OBJECT
    TemporarySettings settings;
    ServerProcess server;

    // The broker is shared by the whole process, so the old connection is dropped first; otherwise
    // a test could go on talking to the server of the test before it.
    bool signOn(quint16 port) {
        SharedBroker()->SetConnected(false);
        SharedBroker()->SetAccessVerifyCodes("DEMOPROV1;PROVIDER#1");
        return OpenServerSession(Context, {"S=127.0.0.1", QStringLiteral("P=%1").arg(port)});
    }
    // Returns an empty path if the file can't be opened. The file is closed as the function
    // returns, so the text is on disk before a command reads it.
    QString writeTable(const QString &name, const QString &text) {
        QFile file(server.folder() + u'/' + name);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(text.toUtf8());
        return file.fileName();
    }

private slots:
    // A failure here makes Qt Test skip all the test slots, so none runs without a server.
    void initTestCase() {
        QVERIFY2(!ServerProcess::program().isEmpty(), "ANTICOAG_SERVER_BIN not set");
        QVERIFY2(server.start(), qPrintable(server.error()));
    }
    // Runs after each test, also a failed one, so no session is left open for the next.
    void cleanup() { SharedBroker()->SetConnected(false); }

    void mainClinicAdvisesFromItsOwnProtocol() {
        MessageBoxResponder noBoxes;
        QVERIFY(signOn(server.port()));
        const TDoseProtocol protocol = FetchDoseProtocol(MainClinic);
        QVERIFY(!protocol.builtIn);
        QCOMPARE(protocol.name, "Lakeside maintenance dosing");
        // Must hold before the date is dereferenced below.
        QVERIFY(protocol.reviewed.has_value());
        QCOMPARE(protocol.bands.size(), 6);
        const TDoseAdvice advice = AdviseDose(protocol, belowGoal());
        // Checked before advice.band is used; on failure the message gives the reason for no
        // advice.
        QVERIFY2(advice.offered(), qPrintable(NoAdviceText(advice)));
        QCOMPARE(advice.band->changePercent, 10);
        QCOMPARE(advice.band->advice, "Below goal: raise the weekly dose by 10%.");
        // 30 mg raised by 10% is 33 mg, but halves of 5 mg tablets only make steps of 2.5 mg. The
        // nearest is 32.5 mg: six whole tablets and one half.
        QCOMPARE(AdviceSuggestionText(advice),
                 "32.5 mg a week: Sun ½, Mon 1, Tue 1, Wed 1, Thur 1, Fri 1, Sat 1, tablets of 5 mg");
        QCOMPARE(AdviceProtocolText(advice), "Lakeside maintenance dosing, reviewed " +
                                                 WorkstationFormats::shortDate(*protocol.reviewed));
        // Its own band far above the goal: two doses omitted.
        TDoseAdviceInput farAbove = belowGoal();
        farAbove.inr = "5.5";
        QCOMPARE(AdviseDose(protocol, farAbove).band->omitDoses, 2);
    }

    void northClinicHasTheBuiltInProtocol() {
        QVERIFY(signOn(server.port()));
        const TDoseProtocol protocol = FetchDoseProtocol(NorthClinic);
        QCOMPARE(protocol, BuiltInDoseProtocol());
        QCOMPARE(AdviceProtocolText(AdviseDose(protocol, belowGoal())),
                 "built-in protocol, not reviewed by this clinic");
    }

    void anUnknownClinicIsAFault() {
        QVERIFY(signOn(server.port()));
        QVERIFY_THROWS_EXCEPTION(EBrokerError, FetchDoseProtocol("99;999"));
    }

    void protocolSetFromTheCommandLine() {
        const QString db = server.databasePath();
        // A refused table names its line and leaves the clinic as it was.
        const QString broken =
            writeTable("broken.txt", QString(northProtocol).replace("L <= INR <= H", "L < INR <= H"));
        // Exit code 1 means the request was refused. With "L < INR" an INR equal to L fits neither
        // this band nor "INR < L".
        QCOMPARE(server.run({"protocol", "--db", db, "--clinic", "ANTICOAGULATION NORTH", "--set", broken}),
                 1);
        QVERIFY2(
            server.lastOutput.contains(broken + " line 6: an INR of L falls in no band; nothing was changed"),
            qPrintable(server.lastOutput));
        // This one session serves the rest of the test, so the later fetches also show that a
        // newly set table is seen without signing on again.
        QVERIFY(signOn(server.port()));
        QVERIFY(FetchDoseProtocol(NorthClinic).builtIn);

        const QString table = writeTable("north.txt", northProtocol);
        QCOMPARE(server.run({"protocol", "--db", db, "--clinic", "2", "--set", table}), 0);
        QVERIFY2(server.lastOutput.contains("Protocol: North County dosing\nReviewed: 2026-12-01\n"),
                 qPrintable(server.lastOutput));
        // The output pads the columns to line up, unlike the table that was set.
        QVERIFY2(server.lastOutput.contains("L <= INR <= H | 0%     | 0    | -       | In goal.\n"),
                 qPrintable(server.lastOutput));
        const TDoseProtocol protocol = FetchDoseProtocol(NorthClinic);
        QVERIFY(!protocol.builtIn);
        QCOMPARE(protocol.name, "North County dosing");
        QCOMPARE(protocol.reviewed, std::optional<QDate>(QDate(2026, 12, 1)));
        const TDoseAdvice advice = AdviseDose(protocol, belowGoal());
        QCOMPARE(advice.band->recheckDays, std::optional<int>(10));
        // The 10 days of the band counted from the visit on 4 January give 14 January.
        QCOMPARE(advice.recheckDate, std::optional<QDate>(QDate(2027, 1, 14)));

        // Printed, the table is read back as it was set; an unknown clinic is refused.
        QCOMPARE(server.run({"protocol", "--db", db, "--clinic", "anticoagulation north"}), 0);
        // Saved before the next run, whose output takes its place in lastOutput.
        const QString printed = writeTable("printed.txt", server.lastOutput);
        QCOMPARE(server.run({"protocol", "--db", db, "--clinic", "2", "--set", printed}), 0);
        QCOMPARE(FetchDoseProtocol(NorthClinic), protocol);
        QCOMPARE(server.run({"protocol", "--db", db, "--clinic", "SOUTH"}), 1);
        QVERIFY2(server.lastOutput.contains("there is no clinic SOUTH"), qPrintable(server.lastOutput));
        // Leaving out the clinic gives 2, apart from the 1 of a refused request.
        QCOMPARE(server.run({"protocol", "--db", db}), 2);
    }

    // An older server refuses the procedure as the classic broker does: the built-in protocol,
    // and nothing to tell the user; any other fault still reaches the caller.
    void anOlderServerGivesTheBuiltInProtocol() {
        CannedSignOnServer older;
        // The wording matters: this text leads to the built-in protocol, while the other fault
        // below, for the same procedure, must throw.
        older.fault(
            "QXAMDOSE PROTOCOL",
            ScriptedServer::answer({}, "Remote Procedure 'QXAMDOSE PROTOCOL' doesn't exist on the server."),
            CannedSignOnServer::EveryCall);
        MessageBoxResponder noBoxes;
        QVERIFY(signOn(older.server.port()));
        QCOMPARE(FetchDoseProtocol(MainClinic), BuiltInDoseProtocol());
        // The fault must not cost the user the session.
        QVERIFY(SharedBroker()->Connected());
        older.fault("QXAMDOSE PROTOCOL",
                    ScriptedServer::answer({}, "The server could not read the protocol."),
                    CannedSignOnServer::EveryCall);
        QVERIFY_THROWS_EXCEPTION(EBrokerError, FetchDoseProtocol(MainClinic));
        QVERIFY(noBoxes.boxes().isEmpty());
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file, not in
// a header.
QTEST_MAIN(TestDoseProtocol)
#include "tst_dose_protocol.moc"
