// The profile and flowsheet answers cut into what the main window keeps.
#include "FlowsheetRecord.h"
#include "ProfileRecord.h"

#include <QTest>

// Checks ParseProfile and ParseFlowsheet on answers given as lists of lines. In a profile the
// position of a line decides its meaning; in a flowsheet the counts at the head of an entry decide
// how many of the following lines belong to it.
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
    void walkOfTheCounts_data();
    void walkOfTheCounts();
    void manyEntries();
    void emptyFlowsheet();
    void recentOutsideEntries();
};

void TestRecordRecords::listLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("items");
    // The first piece is not an item, so the list starts at piece 2.
    QTest::newRow("two") << "x^a^b" << QStringList{"a", "b"};
    // An empty piece ends the list, so "c" is not reached although it holds text.
    QTest::newRow("stops at the first empty piece") << "x^a^^c" << QStringList{"a"};
    QTest::newRow("none") << "x" << QStringList{};
    QTest::newRow("empty piece 2") << "x^^b" << QStringList{};
    // Text behind a NUL is cut off before the pieces are taken; otherwise the second item would
    // run on past "b" and "d" would become a third.
    QTest::newRow("a NUL ends the line") << QString("x^a^b") + QChar(0) + "c^d" << QStringList{"a", "b"};
}

void TestRecordRecords::listLine() {
    QFETCH(QString, line);
    QFETCH(QStringList, items);
    QCOMPARE(ProfileListLine(line), items);
}

void TestRecordRecords::profileLines() {
    // The six lines are told apart by position alone: instructions, risks, people, the profile
    // itself, reminders and bridging. A line left out would shift the meaning of those after it.
    const TProfileRecord p = ParseProfile({"0^Call after 3pm", "0^Falls^Alcohol", "0^Wife Mary",
                                           "1^2.0-3.0^A Fib=I48.91^^^^^^^^^^TEMPSAVE", "0^Check CBC",
                                           "1^Lovenox ok^Stop 5 days before"});
    QCOMPARE(p.SpecialInstructions, QStringList{"Call after 3pm"});
    QCOMPARE(p.Risks, (QStringList{"Falls", "Alcohol"}));
    QCOMPARE(p.People, QStringList{"Wife Mary"});
    // Pieces are counted from 1, so piece 2 is the goal and not the diagnosis that follows it.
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
    // The piece holds a flag and the holder's name, parted by a bar. Both an empty piece and "0"
    // mean that the record is free.
    QTest::newRow("held") << "1|NURSE,DEMO" << true << "NURSE,DEMO";
}

void TestRecordRecords::lockField() {
    QFETCH(QString, piece19);
    QFETCH(bool, inUse);
    QFETCH(QString, by);
    TProfileRecord p;
    // Eighteen carets put the text that follows into piece 19. Filling ProfileLine is enough,
    // since InUse and InUseBy take their answers from it.
    p.ProfileLine = QString(18, u'^') + piece19 + "^^123";
    QCOMPARE(p.InUse(), inUse);
    QCOMPARE(p.InUseBy(), by);
}

void TestRecordRecords::flowsheetEntries() {
    // The numbers before the bar are the counts of comments and complications. With "2,1" the next
    // two lines are comments and the third is a complication; "Next draw" is a comment by its
    // place, not by its wording.
    const TFlowsheetRecord r = ParseFlowsheet({
        "0,0|01/05/26^1^2.4^QZMC^5^35^5|5|5|5|5|5|5^A",
        "2,1|02/05/26^2^3.6^OUTSIDE LAB|555-1|555-2^5^30^5|5|5|5|5|5|0^B^^JONES",
        "held one dose",
        "Next draw: 02/19/26",
        "Minor bleed: gums",
    });
    QCOMPARE(r.entries.size(), 2);
    // An entry without comments gets the single comment "none", while an entry without
    // complications keeps an empty list.
    QCOMPARE(r.entries[0].comments, QStringList{"none"});
    QVERIFY(r.entries[0].complications.isEmpty());
    QCOMPARE(r.entries[1].comments, (QStringList{"held one dose", "Next draw: 02/19/26"}));
    QCOMPARE(r.entries[1].complications, QStringList{"Minor bleed: gums"});
    QCOMPARE(r.entries[1].inrDate(), QStringLiteral("02/05/26"));
    // The location piece holds more fields after a bar; only the first of them is the location.
    QCOMPARE(r.entries[1].labLocation(), QStringLiteral("OUTSIDE LAB"));
    QCOMPARE(r.entries[1].enteredBy(), QStringLiteral("JONES"));
    QCOMPARE(r.last()->inr(), QStringLiteral("3.6"));
    // Counts the lines of the answer and not the entries: two headers and the three lines
    // belonging to the second.
    QCOMPARE(r.lineCount, 5);
}

void TestRecordRecords::latestEntryIsTheLargestNumber() {
    // The numbers 7, 12 and 9 put the largest in the middle, so neither the last position nor the
    // latest date can pass for it. They must be compared as numbers, for as text "9" would beat
    // "12".
    const TFlowsheetRecord r = ParseFlowsheet({"0,0|01/05/26^7^2", "0,0|01/06/26^12^2", "0,0|01/07/26^9^2"});
    QCOMPARE(r.LatestEntryNumber, 12);
    QCOMPARE(r.LatestEntryIndex, 1);
    QCOMPARE(r.latest()->inrDate(), QStringLiteral("01/06/26"));
}

void TestRecordRecords::walkOfTheCounts_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("firstComments");
    QTest::addColumn<QStringList>("firstComplications");
    // A second header shows where the walk stopped: with one line too many or too few taken for
    // the first entry, the lists or the entry count would no longer match.
    const QString next = "0,0|01/06/26^2^3";
    QTest::newRow("0 and 0") << QStringList{"0,0|01/05/26^1^2", next} << 2 << QStringList{"none"}
                             << QStringList{};
    QTest::newRow("2 and 1") << QStringList{"2,1|01/05/26^1^2", "a", "b", "c", next} << 2
                             << QStringList{"a", "b"} << QStringList{"c"};
    // A count that cannot be read is zero, so the very next line is a header again.
    QTest::newRow("counts that are no numbers")
        << QStringList{"x,y|01/05/26^1^2", next} << 2 << QStringList{"none"} << QStringList{};
    QTest::newRow("no complication count")
        << QStringList{"1|01/05/26^1^2", "a", next} << 2 << QStringList{"a"} << QStringList{};
    // A negative count is zero as well; stepping back by it would read the same lines again.
    QTest::newRow("a negative count")
        << QStringList{"-3,-1|01/05/26^1^2", next} << 2 << QStringList{"none"} << QStringList{};
    QTest::newRow("empty lines are comments like any other")
        << QStringList{"2,0|01/05/26^1^2", "", "", next} << 2 << QStringList{"", ""} << QStringList{};
    // An empty line where a header is due still makes an entry, because lines are consumed by
    // count and not by content.
    QTest::newRow("an empty header line is an entry")
        << QStringList{"", next} << 2 << QStringList{"none"} << QStringList{};
    // Five comments are announced and two lines are left, so the entry takes those two and the
    // walk ends.
    QTest::newRow("comments counted past the end")
        << QStringList{"5,0|01/05/26^1^2", "a", "b"} << 1 << QStringList{"a", "b"} << QStringList{};
    // The one comment is taken first, and the nine complications have to make do with the single
    // line left.
    QTest::newRow("complications counted past the end")
        << QStringList{"1,9|01/05/26^1^2", "a", "b"} << 1 << QStringList{"a"} << QStringList{"b"};
    // Added to a position, such a count no longer fits an int, so it has to be limited by the
    // lines that remain. One line is left and becomes a comment.
    QTest::newRow("counts at the integer limit")
        << QStringList{"2147483647,2147483647|01/05/26^1^2", "a"} << 1 << QStringList{"a"} << QStringList{};
}

void TestRecordRecords::walkOfTheCounts() {
    QFETCH(QStringList, lines);
    QFETCH(int, entries);
    QFETCH(QStringList, firstComments);
    QFETCH(QStringList, firstComplications);
    const TFlowsheetRecord r = ParseFlowsheet(lines);
    // A failed comparison leaves the test at once, so entries[0] is read only when the expected
    // entries exist.
    QCOMPARE(r.entries.size(), entries);
    QCOMPARE(r.entries[0].comments, firstComments);
    QCOMPARE(r.entries[0].complications, firstComplications);
    QCOMPARE(r.lineCount, lines.size());
}

void TestRecordRecords::manyEntries() {
    QStringList lines;
    // Each entry takes two lines, 200000 in all. Entry i carries number i and lies at index i - 1,
    // so the largest, 100000, is at 99999.
    for (int i = 1; i <= 100000; ++i)
        lines << QStringLiteral("1,0|01/05/26^%1^2.5").arg(i) << QStringLiteral("comment %1").arg(i);
    const TFlowsheetRecord r = ParseFlowsheet(lines);
    QCOMPARE(r.entries.size(), 100000);
    QCOMPARE(r.LatestEntryNumber, 100000);
    QCOMPARE(r.LatestEntryIndex, 99999);
    QCOMPARE(r.last()->comments, QStringList{"comment 100000"});
}

void TestRecordRecords::emptyFlowsheet() {
    const TFlowsheetRecord r = ParseFlowsheet({});
    QVERIFY(r.entries.isEmpty());
    // With no entries both return a null pointer, so a caller must test for it before reading a
    // field.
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
        "0,0|06/23/26^7^2.7^OUTSIDE", // 182 days before: under six months of 30.4375 days
        "0,0|06/22/26^8^2.8^OUTSIDE", // 183 days before: over
    });
    // Six months are 6 x 30.4375 = 182.625 days, so 182 days back is kept and 183 is not. The text
    // begins with two empty pieces, followed by INR and date in pairs. These follow the order of
    // the entries and not of the dates: 06/23/26 comes last.
    QCOMPARE(RecentOutsideEntries(r, QDateTime(QDate(2026, 12, 22), QTime(9, 0))),
             QStringLiteral("^^2.1^07/01/26^2.6^12/10/26^2.7^06/23/26"));
}

QTEST_APPLESS_MAIN(TestRecordRecords)
#include "tst_record_records.moc"
