/*
 * Checks the plain functions that turn delimited text, tab lists, state digits and row counts into
 * what a list control shows. Most tests come in pairs: the _data slot fills a table, then Qt Test
 * runs the slot of the same name once per row. QFETCH finds a column by the name given to
 * addColumn, and its type must match the column's. The functions are called directly, without a
 * window or event loop, so the file ends in the main that creates no application object.
 */
#include "QXCtrlsText.h"

#include <QTest>

#include <stdexcept>

class TestQXCtrlsText : public QObject {
    Q_OBJECT
private slots:
    void displayText_data();
    void displayText();
    void tabPositions_data();
    void tabPositions();
    void pieceList();
    void checkedStates_data();
    void checkedStates();
    void nextCheckedState_data();
    void nextCheckedState();
    void segmentPositions_data();
    void segmentPositions();
    void alphabetTable();
    void thumbPosition_data();
    void thumbPosition();
    void startTexts();
    void trimRange_data();
    void trimRange();
};

void TestQXCtrlsText::displayText_data() {
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<bool>("tabbed");
    QTest::addColumn<QString>("expected");
    const QString doctor = QStringLiteral("17^SMITH,JOHN^CARDIOLOGY");
    QTest::newRow("pieces 2,3 with tab stops") << doctor << "2,3" << true << "SMITH,JOHN\tCARDIOLOGY";
    QTest::newRow("pieces 2,3 without tab stops") << doctor << "2,3" << false << "SMITH,JOHN CARDIOLOGY";
    QTest::newRow("no pieces shows the whole text") << doctor << "" << true << doctor;
    QTest::newRow("missing last piece leaves no separator") << doctor << "2,5" << true << "SMITH,JOHN";
    // Pieces 2, 3 and 4 are "a", "" and "b". The empty one still gets its tab, so b stays in the
    // third column; an empty piece at the end, as in the row before, gets none.
    QTest::newRow("missing middle piece keeps its column") << "1^a^^b"
                                                           << "2,3,4" << true << "a\t\tb";
    QTest::newRow("trailing blanks of a piece go") << "1^name  ^"
                                                   << "2" << false << "name";
    // The pieces come out in the order asked for, not in text order: piece 3 first, then piece 1.
    QTest::newRow("order of the list is kept") << doctor << "3,1" << false << "CARDIOLOGY 17";
}

void TestQXCtrlsText::displayText() {
    QFETCH(QString, full);
    QFETCH(QString, pieces);
    QFETCH(bool, tabbed);
    QFETCH(QString, expected);
    QCOMPARE(ItemDisplayText(full, u'^', ParsePieceList(pieces), tabbed), expected);
}

void TestQXCtrlsText::tabPositions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("parsed");
    QTest::newRow("ascending") << "5,45" << true << "5,45";
    QTest::newRow("descending is refused") << "45,5" << false << "";
    // Order is judged by size without the sign: 5 to 45 rises, and the minus is kept in the
    // result. By the same rule 5,-5 is refused below, as both count as 5.
    QTest::newRow("negative grows in size") << "5,-45" << true << "5,-45";
    QTest::newRow("equal is refused") << "5,5" << false << "";
    QTest::newRow("equal size of other sign is refused") << "5,-5" << false << "";
    // The 0 is dropped before the order is checked. Were it kept, 7 followed by 0 would be refused
    // as descending.
    QTest::newRow("blanks and junk are skipped") << " 7 , x, 0,12" << true << "7,12";
    QTest::newRow("empty") << "" << true << "";
}

void TestQXCtrlsText::tabPositions() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, parsed);
    try {
        const QList<int> positions = ParseTabPositions(text);
        // Reached when nothing was thrown, so a row that should be refused fails here. Refused
        // rows are checked in the handler, down to the exact message.
        QVERIFY(accepted);
        QCOMPARE(NumberListText(positions), parsed);
    } catch (const std::invalid_argument &error) {
        QVERIFY2(!accepted, error.what());
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Tab positions must be in ascending order"));
    }
}

void TestQXCtrlsText::pieceList() {
    // Zero, negative and non-numeric entries are dropped without an error; the rest keep their
    // order.
    QCOMPARE(ParsePieceList(QStringLiteral("2, 3,-1,0,a,4")), (QList<int>{2, 3, 4}));
    QStringList many;
    for (int i = 1; i <= 45; ++i)
        many.append(QString::number(i));
    // Of 45 numbers 40 are kept. The last one being 40 shows that the surplus is cut from the end.
    QCOMPARE(ParsePieceList(many.join(u',')).size(), 40);
    QCOMPARE(ParsePieceList(many.join(u',')).last(), 40);
}

void TestQXCtrlsText::checkedStates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("checked, unchecked, grayed") << "102" << 3 << "102";
    // The x still takes up a position, so the 2 after it belongs to the third item: 1, 0, 2.
    QTest::newRow("not a digit counts as unchecked") << "1x2" << 3 << "102";
    QTest::newRow("unknown digit counts as unchecked") << "191" << 3 << "101";
    QTest::newRow("extra characters are ignored") << "11111" << 2 << "11";
    QTest::newRow("items past the text are unchecked") << "2" << 3 << "200";
}

void TestQXCtrlsText::checkedStates() {
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, readBack);
    QCOMPARE(CheckedStateText(CheckedStatesFromText(text, count)), readBack);
}

void TestQXCtrlsText::nextCheckedState_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("allowGrayed");
    QTest::addColumn<int>("next");
    // With grayed off, the state goes 0, 1, 0, and a grayed item returns to 0. With grayed on, the
    // cycle is 0, 2, 1, 0.
    QTest::newRow("unchecked to checked") << 0 << false << 1;
    QTest::newRow("checked to unchecked") << 1 << false << 0;
    QTest::newRow("grayed to unchecked") << 2 << false << 0;
    QTest::newRow("grayed allowed: unchecked to grayed") << 0 << true << 2;
    QTest::newRow("grayed allowed: grayed to checked") << 2 << true << 1;
    QTest::newRow("grayed allowed: checked to unchecked") << 1 << true << 0;
}

void TestQXCtrlsText::nextCheckedState() {
    QFETCH(int, state);
    QFETCH(bool, allowGrayed);
    QFETCH(int, next);
    // The table holds plain ints, which spares registering the enum as a column type, hence the
    // casts both ways.
    QCOMPARE(static_cast<int>(NextCheckedState(static_cast<TQXCheckedState>(state), allowGrayed)), next);
}

void TestQXCtrlsText::segmentPositions_data() {
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<int>>("stops");
    QTest::addColumn<QList<int>>("positions");
    QTest::newRow("left stops") << QList<int>{30, 40} << QList<int>{50} << QList<int>{0, 50};
    // The first segment ends at 70, beyond the stop at 50, so the second starts right at 70
    // instead of overlapping it.
    QTest::newRow("segment wider than its column pushes on")
        << QList<int>{70, 40} << QList<int>{50} << QList<int>{0, 70};
    // The stop marks the right edge: a segment 40 wide that ends at 100 starts at 60.
    QTest::newRow("negative stop right-aligns")
        << QList<int>{30, 40} << QList<int>{-100} << QList<int>{0, 60};
    // The second segment uses the stop at 50 and ends at 60. No stop is left, so the third goes to
    // the next multiple of the default step 32, which is 64.
    QTest::newRow("past the last stop: default steps")
        << QList<int>{10, 10, 10} << QList<int>{50} << QList<int>{0, 50, 64};
}

void TestQXCtrlsText::segmentPositions() {
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, stops);
    QFETCH(QList<int>, positions);
    QCOMPARE(TabbedSegmentPositions(widths, stops, 32), positions);
}

void TestQXCtrlsText::alphabetTable() {
    const QStringList &table = LongListAlphabet();
    QCOMPARE(table.size(), 101);
    QCOMPARE(table[0], QString());
    QCOMPARE(table[1], QStringLiteral(" "));
    QCOMPARE(table.mid(2, 3), (QStringList{"ACE", "ADG", "ALA"}));
    QCOMPARE(table[55], QStringLiteral("MAG"));
    QCOMPARE(table[99], QStringLiteral("ZYM"));
    QCOMPARE(table[100], QString(3, QChar(127)));
    // Starts at 2 so that each three-letter entry is compared with the one before it, the first of
    // them with the blank at 1. The order is strict, so a duplicate fails too.
    for (int i = 2; i < 100; ++i) {
        QCOMPARE(table[i].size(), 3);
        QVERIFY2(table[i - 1] < table[i], qPrintable(table[i - 1] + " before " + table[i]));
    }
}

void TestQXCtrlsText::thumbPosition_data() {
    QTest::addColumn<QString>("top");
    QTest::addColumn<int>("position");
    // AARON sorts after the blank at 1 and before ACE at 2, and gets the position of the entry it
    // stands before.
    QTest::newRow("before the first prefix") << "AARON" << 2;
    QTest::newRow("exact prefix") << "MAG" << 55;
    QTest::newRow("case ignored") << "mag" << 55;
    // ZZZ sorts after ZYM at 99, so it falls to the closing entry, made of characters with code
    // 127.
    QTest::newRow("last letters") << "ZZZ" << 100;
    QTest::newRow("blank") << " " << 1;
}

void TestQXCtrlsText::thumbPosition() {
    QFETCH(QString, top);
    QFETCH(int, position);
    QCOMPARE(LongListThumbPosition(top), position);
}

void TestQXCtrlsText::startTexts() {
    // The last character is lowered by one and a tilde added, which gives a text just before the
    // original: H becomes G, and A becomes @. An empty text has no character to lower and stays
    // empty.
    QCOMPARE(LongListRestartText(QStringLiteral("SMITH")), QStringLiteral("SMITG~"));
    QCOMPARE(LongListRestartText(QStringLiteral("A")), QStringLiteral("@~"));
    QCOMPARE(LongListRestartText(QString()), QString());
    // A start text ends at the first tab and is cut to 128 characters.
    QCOMPARE(LongListStartText(QStringLiteral("AB\tCD")), QStringLiteral("AB"));
    QCOMPARE(LongListStartText(QString(200, u'x')).size(), 128);
}

void TestQXCtrlsText::trimRange_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("howMany");
    // water mark 10, top row 500, page 20
    QTest::newRow("small lists keep everything") << 1000 << 1 << 0 << 0;
    // Rows 10 to 499 go, from the water mark up to the top row: 500 - 10 = 490.
    QTest::newRow("downward drops what is above the top") << 1200 << 1 << 10 << 490;
    // The page reaches to 500 + 20 = 520, so dropping starts at 521 and takes the remaining 1200 -
    // 521 = 679 rows.
    QTest::newRow("upward drops what is below the page") << 1200 << -1 << 521 << 679;
    // Direction 0 drops everything from the water mark on: 1200 - 10 = 1190.
    QTest::newRow("restart drops the long part") << 1200 << 0 << 10 << 1190;
}

void TestQXCtrlsText::trimRange() {
    QFETCH(int, count);
    QFETCH(int, direction);
    QFETCH(int, first);
    QFETCH(int, howMany);
    const TQXRowRange range = LongListTrimRange(count, 10, 500, 20, direction);
    QCOMPARE(range.count, howMany);
    // An empty range has no meaningful first row, so it is compared only when rows are dropped.
    if (howMany > 0)
        QCOMPARE(range.first, first);
}

QTEST_APPLESS_MAIN(TestQXCtrlsText)
#include "tst_qxctrls_text.moc"
