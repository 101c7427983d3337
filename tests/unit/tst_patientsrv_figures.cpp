// What the server works out from stored data: the clinic figures of a flowsheet, its date
// forms, and the answers that depend on how the site is set up.
#include "handlers/FlowsheetFigures.h"
#include "store/ClinicalDates.h"
#include "tst_server_harness.h"

#include "WorkstationFormats.h"

namespace {

// Checks the server's calculations in two ways. The figures and date forms are called directly, on
// flowsheet entries that entry() builds with ordinary defaults, so that a row spells out just what
// it is about. The last two slots start a server through the shared harness, sign a client on,
// create its context and compare the answers to its calls. The harness needs its template first,
// which initTestCase prepares, and those slots change stored data through harness.store or take a
// lock to see the answers change.
FlowsheetEntry entry(QDate date, const QString &inr, const QString &goal = "2.0-3.0", bool complex = false,
                     int showCode = 0, bool inProgress = false) {
    FlowsheetEntry e;
    e.inrDate = date;
    e.inr = inr;
    e.inrGoal = goal;
    e.complex = complex;
    e.showCode = showCode;
    e.inProgress = inProgress;
    return e;
}

// The first day of the counted period, and itself part of it: entries dated on this day count, and
// those of the day before do not.
const QDate since(2024, 1, 1);

} // namespace

class TestPatientServerFigures : public QObject {
    Q_OBJECT
    ServerHarness harness;

private slots:
    // QTest runs this once ahead of the test slots, so the template exists before a slot calls
    // harness.start().
    void initTestCase() { harness.makeTemplate(); }

    void inrNumber_data() {
        QTest::addColumn<QString>("reported");
        QTest::addColumn<double>("expected"); // -1: none
        QTest::newRow("plain") << "2.4" << 2.4;
        // The sign is dropped and the number kept, which is how >8.0 can be counted as above the
        // goal in percentInGoal.
        QTest::newRow("greater than") << ">8.0" << 8.0;
        QTest::newRow("less than") << "<0.8" << 0.8;
        QTest::newRow("blanks") << " 3.1 " << 3.1;
        QTest::newRow("empty") << "" << -1.0;
        QTest::newRow("text") << "hemolyzed" << -1.0;
        QTest::newRow("negative") << "-1" << -1.0;
    }
    void inrNumber() {
        QFETCH(QString, reported);
        QFETCH(double, expected);
        const auto value = FlowsheetFigures::inrNumber(reported);
        QCOMPARE(value.value_or(-1.0), expected);
    }

    // A goal stored with an entry is used for that entry; the goal passed in applies where the
    // entry has none. So 1.5 is in goal by 1.5-2.5, though 2.0-3.0 would put it below. The goal
    // 3.5-2.5 is read as 2.5 to 3.5.
    void percentInGoal() {
        const QList<FlowsheetEntry> flow{
            entry(since.addDays(-1), "9.0"),                            // before the period
            entry(since, "2.0"),                                        // lower bound: in goal
            entry(since.addDays(7), "3.0"),                             // upper bound: in goal
            entry(since.addDays(14), "3.01"),                           // above
            entry(since.addDays(21), "1.5", "", true),                  // complex; the current goal applies
            entry(since.addDays(28), ">8.0", "3.5-2.5"),                // bounds written backwards; above
            entry(since.addDays(35), "", "2.0-3.0", false, 3),          // missed: no INR
            entry(since.addDays(42), "2.5", "2.0-3.0", false, 0, true), // in progress
        };
        // Three of the eight entries drop out, the early one, the missed one and the one in
        // progress, which leaves five.
        const auto all = FlowsheetFigures::percentInGoal(flow, "1.5-2.5", since, false);
        QCOMPARE(all.count, 5);
        QCOMPARE(all.percent, 60); // 2.0, 3.0, 1.5 of 5
        // The last argument leaves out complex entries. That removes 1.5 from both sides of the
        // fraction, so 2.0 and 3.0 remain of four, 50 percent.
        const auto stable = FlowsheetFigures::percentInGoal(flow, "1.5-2.5", since, true);
        QCOMPARE(stable.count, 4);
        QCOMPARE(stable.percent, 50);
        QCOMPARE(FlowsheetFigures::percentInGoal({}, "2.0-3.0", since, false).count, 0);
    }

    // Three entries count: one on time, one missed with code 3 and one with code 1, which still
    // counts as shown. The entry in progress and the one before the period are left out. Two of
    // three is 66.7, rounded to 67.
    void showRate() {
        QList<FlowsheetEntry> flow{entry(since, "2.1"), entry(since.addDays(7), "", "", false, 3),
                                   entry(since.addDays(14), "2.2", "", false, 1),
                                   entry(since.addDays(21), "2.5", "", false, 0, true),
                                   entry(since.addDays(-7), "", "", false, 3)};
        const auto rate = FlowsheetFigures::showRate(flow, since);
        QVERIFY(rate);
        QCOMPARE(rate->count, 3);
        QCOMPARE(rate->percent, 67);
        // With no entry in the period there is no rate at all, while percentInGoal reports a count
        // of 0 in that case.
        QVERIFY(!FlowsheetFigures::showRate({entry(since.addDays(-1), "2.0")}, since));
    }

    void outsideInrLines_data() {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("lines");
        // As the tool builds the list: its own "^", then "^value^date" for each value.
        QTest::newRow("one value") << "^^2.1^08/03/26" << QStringList{"2.1^46237^08/03/26"};
        QTest::newRow("newest first")
            << "^^2.6^03/01/24^3.4^03/15/24" << QStringList{"3.4^45366^03/15/24", "2.6^45352^03/01/24"};
        // Both dates are read before they are compared, so 3/1/2024 and 03/01/24 are one day; the
        // line is written in the short form.
        QTest::newRow("the same value on the same day once")
            << "^^2.6^03/01/24^2.6^3/1/2024" << QStringList{"2.6^45352^03/01/24"};
        // The four pairs lack, in turn, a value, a readable date, a date, and both a number and a
        // date.
        QTest::newRow("pairs that do not read are left out")
            << "^^^03/01/24^2.2^yesterday^2.9^^x^" << QStringList{};
        QTest::newRow("nothing") << "^" << QStringList{};
    }
    void outsideInrLines() {
        QFETCH(QString, sent);
        QFETCH(QStringList, lines);
        QCOMPARE(FlowsheetFigures::outsideInrLines(sent), lines);
    }

    void serverDates_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("serverText");
        QTest::addColumn<QString>("dayNumber");
        // The year is written as years since 1700, so 2024 becomes 324 and 1999 becomes 299.
        QTest::newRow("midnight") << QDateTime(QDate(2024, 3, 15), QTime(0, 0)) << "3240315"
                                  << "45366";
        // Trailing zeros of the time are dropped, so 1430 becomes .143, and reading it back must
        // still give 14:30. In the day number the time is a fraction of the day: 14.5 of 24 hours
        // is 0.604167.
        QTest::newRow("afternoon") << QDateTime(QDate(2024, 3, 15), QTime(14, 30)) << "3240315.143"
                                   << "45366.604167";
        QTest::newRow("seconds") << QDateTime(QDate(1999, 12, 31), QTime(8, 5, 9)) << "2991231.080509"
                                 << "36525.33691";
    }
    void serverDates() {
        QFETCH(QDateTime, moment);
        QFETCH(QString, serverText);
        QFETCH(QString, dayNumber);
        QCOMPARE(ClinicalDates::serverDateTime(moment), serverText);
        QCOMPARE(ClinicalDates::parseServerDateTime(serverText), std::optional(moment));
        // Compares as many characters as the row spells out, so further decimals do not matter.
        QCOMPARE(ClinicalDates::chartDayNumber(moment).left(dayNumber.size()), dayNumber);
        // Both must be rejected: the first has a month 13, the second is the date form used on
        // screen.
        QVERIFY(!ClinicalDates::parseServerDateTime("3241315"));
        QVERIFY(!ClinicalDates::parseServerDateTime("03/15/24"));
    }

    // The tool sends only the outside values of the last six months it read itself; the server
    // adds those it stores for the chart this session holds, and nothing for a chart it does not.
    void outsideInrsOfTheHeldChart() {
        harness.start();
        TestClient client(harness.server());
        client.connect();
        QCOMPARE(client.signOn(Demo::providerAccess, Demo::providerVerify).lines().value(0),
                 QStringLiteral("101"));
        QCOMPARE(client.createContext("QXAM ANTICOAGULATION CONTEXT").data, QStringLiteral("1"));
        QString stored;
        // Builds value^date from a flowsheet line: the third ^ piece, and the second | piece of
        // the first. If several lines came from this lab, the last one would be kept.
        for (const QString &line : client.call("QXAM1 FLOWTT", "1001").lines())
            if (line.section(u'^', 3, 3).startsWith("ST. BRIGID"))
                stored = line.section(u'^', 2, 2) + u'^' + line.section(u'^', 0, 0).section(u'|', 1, 1);
        QVERIFY(!stored.isEmpty());
        const QString sent = "^^3.1^" + WorkstationFormats::shortDate(QDate(2000, 1, 3));

        // The chart is not held yet, so just the value that was sent comes back. After LOCK the
        // same call returns the stored one as well.
        QCOMPARE(client.call("QXAM1 OUTINR", sent).lines().size(), 1);
        QCOMPARE(client.call("QXAM1 LOCK", "1001^101").data, QStringLiteral("1"));
        const QStringList lines = client.call("QXAM1 OUTINR", sent).lines();
        QCOMPARE(lines.size(), 2);
        // The newest comes first, so the sent value of the year 2000 stands second.
        QCOMPARE(lines[1], QStringLiteral("3.1^36528^01/03/00"));
        // The day number in the middle is left out, because stored was built without it.
        QCOMPARE(lines[0].section(u'^', 0, 0) + u'^' + lines[0].section(u'^', 2, 2), stored);
        // Sent and stored alike: one line.
        QCOMPARE(client.call("QXAM1 OUTINR", "^^" + stored).lines(), QStringList{lines[0]});
    }

    // A site where no clinic has its parameters yet cannot take a new patient; a user who has no
    // patient selected gets none.
    void answersThatDependOnTheSite() {
        harness.start();
        TestClient client(harness.server());
        client.connect();
        QCOMPARE(client.signOn(Demo::providerAccess, Demo::providerVerify).lines().value(0),
                 QStringLiteral("101"));
        QCOMPARE(client.createContext("QXAM ANTICOAGULATION CONTEXT").data, QStringLiteral("1"));

        QCOMPARE(client.call("QXAM1 PTCHECK", "1003").data, QStringLiteral("1"));
        // The rows are deleted while the client stays signed on. The same PTCHECK then turns from
        // 1 to 99, so the server must read the table again for the call.
        harness.store->db().execScript("DELETE FROM clinic_parameters WHERE name = 'letter_heading'");
        QCOMPARE(client.call("QXAM1 PTCHECK", "1003").data, QStringLiteral("99"));
        QCOMPARE(client.call("QXAM1 PTCHECK", "1001").data, QStringLiteral("99"));
        QCOMPARE(client.call("QXAMSET GETCLINS").lines(), QStringList{"0"});
        const QStringList unset =
            client.call("QXAMSET GET", QList<Wire::Param>{literal("1;500"), literal("")}).lines();
        // Seventeen ^ signs make eighteen empty pieces: a clinic without parameters still gets a
        // line of full length.
        QCOMPARE(unset.value(0), QString(17, u'^'));
        QCOMPARE(unset.value(1).section(u'^', 4, 4), QString());

        // 1001 comes from the stored selection; once those rows are gone, the answer is 0 and not
        // an error.
        QCOMPARE(client.call("QXAM PATIENT", "").data.section(u'^', 0, 0), QStringLiteral("1001"));
        harness.store->db().execScript("DELETE FROM user_selections");
        QCOMPARE(client.call("QXAM PATIENT", "").data, QStringLiteral("0"));

        harness.store->db().execScript("DELETE FROM indications");
        QCOMPARE(client.call("QXAMSET INDICS", "3240315").lines(), QStringList{"0"});
        // Without indications the list above is just 0, but ACDATA has to end in a server error
        // instead of returning partial data.
        QVERIFY(client.call("QXAM1 ACDATA", "1003").serverError);
    }
};

QTEST_GUILESS_MAIN(TestPatientServerFigures)
#include "tst_patientsrv_figures.moc"
