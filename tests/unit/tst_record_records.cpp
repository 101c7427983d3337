// The profile and flowsheet answers cut into what the main window keeps.
#include "FlowsheetRecord.h"
#include "ProfileRecord.h"

#include <QTest>

class TestRecordRecords : public QObject {
    Q_OBJECT
private slots:
    void listLine_data();
    void listLine();
    void profileLines();
    void lockField_data();
    void lockField();
    void flowsheetEntries();
    void latestEntryIsTheLargestNumber();
    void countsThatAreNoNumbers();
    void emptyFlowsheet();
    void recentOutsideEntries();
};

void TestRecordRecords::listLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("two") << "x^a^b" << QStringList{"a", "b"};
    QTest::newRow("stops at the first empty piece") << "x^a^^c" << QStringList{"a"};
    QTest::newRow("none") << "x" << QStringList{};
    QTest::newRow("empty piece 2") << "x^^b" << QStringList{};
}

void TestRecordRecords::listLine() {
    QFETCH(QString, line);
    QFETCH(QStringList, items);
    QCOMPARE(ProfileListLine(line), items);
}

void TestRecordRecords::profileLines() {
    const TProfileRecord p = ParseProfile({"0^Call after 3pm", "0^Falls^Alcohol", "0^Wife Mary",
                                           "1^2.0-3.0^A Fib=I48.91^^^^^^^^^^TEMPSAVE", "0^Check CBC",
                                           "1^Lovenox ok^Stop 5 days before"});
    QCOMPARE(p.SpecialInstructions, QStringList{"Call after 3pm"});
    QCOMPARE(p.Risks, (QStringList{"Falls", "Alcohol"}));
    QCOMPARE(p.People, QStringList{"Wife Mary"});
    QCOMPARE(p.piece(2), QStringLiteral("2.0-3.0"));
    QCOMPARE(p.TempSaveMarker(), QStringLiteral("TEMPSAVE"));
    QCOMPARE(p.ReminderLines, QStringList{"Check CBC"});
    QVERIFY(p.BridgingEligible);
    QCOMPARE(p.BridgeComments, (QStringList{"Lovenox ok", "Stop 5 days before"}));
}

void TestRecordRecords::lockField_data() {
    QTest::addColumn<QString>("piece19");
    QTest::addColumn<bool>("inUse");
    QTest::addColumn<QString>("by");
    QTest::newRow("free") << "" << false << "";
    QTest::newRow("free zero") << "0" << false << "";
    QTest::newRow("held") << "1|NURSE,DEMO" << true << "NURSE,DEMO";
}

void TestRecordRecords::lockField() {
    QFETCH(QString, piece19);
    QFETCH(bool, inUse);
    QFETCH(QString, by);
    TProfileRecord p;
    p.ProfileLine = QString(18, u'^') + piece19 + "^^123";
    QCOMPARE(p.InUse(), inUse);
    QCOMPARE(p.InUseBy(), by);
}

void TestRecordRecords::flowsheetEntries() {
    const TFlowsheetRecord r = ParseFlowsheet({
        "0,0|01/05/26^1^2.4^QZMC^5^35^5|5|5|5|5|5|5^A",
        "2,1|02/05/26^2^3.6^OUTSIDE LAB|555-1|555-2^5^30^5|5|5|5|5|5|0^B^^JONES",
        "held one dose",
        "Next draw: 02/19/26",
        "Minor bleed: gums",
    });
    QCOMPARE(r.entries.size(), 2);
    QCOMPARE(r.entries[0].comments, QStringList{"none"});
    QVERIFY(r.entries[0].complications.isEmpty());
    QCOMPARE(r.entries[1].comments, (QStringList{"held one dose", "Next draw: 02/19/26"}));
    QCOMPARE(r.entries[1].complications, QStringList{"Minor bleed: gums"});
    QCOMPARE(r.entries[1].inrDate(), QStringLiteral("02/05/26"));
    QCOMPARE(r.entries[1].labLocation(), QStringLiteral("OUTSIDE LAB"));
    QCOMPARE(r.entries[1].enteredBy(), QStringLiteral("JONES"));
    QCOMPARE(r.last()->inr(), QStringLiteral("3.6"));
    QCOMPARE(r.lineCount, 5);
}

void TestRecordRecords::latestEntryIsTheLargestNumber() {
    const TFlowsheetRecord r = ParseFlowsheet({"0,0|01/05/26^7^2", "0,0|01/06/26^12^2", "0,0|01/07/26^9^2"});
    QCOMPARE(r.LatestEntryNumber, 12);
    QCOMPARE(r.LatestEntryIndex, 1);
    QCOMPARE(r.latest()->inrDate(), QStringLiteral("01/06/26"));
}

void TestRecordRecords::countsThatAreNoNumbers() {
    const TFlowsheetRecord r = ParseFlowsheet({"x,y|01/05/26^1^2", "0,0|01/06/26^2^3"});
    QCOMPARE(r.entries.size(), 2);
    QCOMPARE(r.entries[0].comments, QStringList{"none"});
}

void TestRecordRecords::emptyFlowsheet() {
    const TFlowsheetRecord r = ParseFlowsheet({});
    QVERIFY(r.entries.isEmpty());
    QCOMPARE(r.latest(), nullptr);
    QCOMPARE(r.last(), nullptr);
}

void TestRecordRecords::recentOutsideEntries() {
    const TFlowsheetRecord r = ParseFlowsheet({
        "0,0|07/01/26^1^2.1^OUTSIDE", // five and a half months before
        "0,0|05/20/26^2^2.2^OUTSIDE", // seven months before
        "0,0|11/01/26^3^2.3^QZMC",    // own lab
        "0,0|11/02/26^4^^OUTSIDE",    // no INR
        "0,0|12/01/26^5^2.5^PQZMC",   // own lab
        "0,0|12/10/26^6^2.6^LAB|1|2", // outside
    });
    QCOMPARE(RecentOutsideEntries(r, QDateTime(QDate(2026, 12, 22), QTime(9, 0))),
             QStringLiteral("^^2.1^07/01/26^2.6^12/10/26"));
}

QTEST_APPLESS_MAIN(TestRecordRecords)
#include "tst_record_records.moc"
