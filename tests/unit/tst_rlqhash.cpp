/*
 * Scrambling replaces each character by the one in the same column of another table row, and
 * writes the two row numbers as characters at either end of the text, so that unscrambling can
 * reverse it. The tests check this round trip, the refusal of malformed text, and the reading of
 * tables from text and file. Calls without a table use a current table shared by the whole
 * process. The one test that replaces it therefore puts the built-in table back, while the others
 * pass their own table along.
 */
#include "RLQHash.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using RLQHash::ScrambleTable;

namespace {

QString builtInText(const QString &separator = QStringLiteral("\n")) {
    QStringList rows;
    for (int r = 0; r < ScrambleTable::RowCount; ++r)
        rows << ScrambleTable::builtIn().row(r);
    return rows.join(separator);
}

// A valid table unlike the built-in one: every row a rotation of "ABCDEFGHIJKLMNOPQRSTUVWXYZ".
QString rotatedTable() {
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QStringList rows;
    // Row r starts r letters further on: row 0 begins with A, row 1 with B and ends with A. With
    // 20 rows and 26 letters no two rows are alike.
    for (int r = 0; r < ScrambleTable::RowCount; ++r)
        rows << alphabet.mid(r) + alphabet.left(r);
    return rows.join(u'\n') + u'\n';
}

} // namespace

class TestRlqHash : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data() {
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QString();
        QTest::newRow("access;verify") << QStringLiteral("DEMOPROV1;PROVIDER#1");
        QTest::newRow("context name") << QStringLiteral("QXAM ANTICOAGULATION CONTEXT");
        // The rows of a table are arrangements of the same characters, so any single row covers
        // them all.
        QTest::newRow("every table character") << ScrambleTable::builtIn().row(7);
        QTest::newRow("characters outside the table") << QStringLiteral("a^b\u00e9\t\u20ac");
    }
    void roundTrip() {
        QFETCH(QString, plain);
        // The rows are drawn anew for each call, so one pass would test just one pair of them.
        for (int i = 0; i < 40; ++i) {
            const QString scrambled = ScrambleText(plain);
            QCOMPARE(scrambled.size(), plain.size() + 2);
            // A marker is the row number plus 32: a blank is row 0, "!" is row 1 and "3", code 51,
            // is row 19.
            const int a = scrambled.front().unicode() - 32, b = scrambled.back().unicode() - 32;
            QVERIFY(a >= 0 && a < 20 && b >= 0 && b < 20);
            // With the same row at both ends each character would map to itself and the text would
            // stay readable.
            QVERIFY(a != b);
            QCOMPARE(UnscrambleText(scrambled), plain);
        }
    }

    void scramblingDrawsFreshRowsEachTime() {
        QSet<QString> results;
        for (int i = 0; i < 50; ++i)
            results.insert(ScrambleText(QStringLiteral("ANTICOAG1;VERIFY#1")));
        // Asks only for more than one result, because two draws may well pick the same pair of
        // rows.
        QVERIFY(results.size() > 1);
    }

    void scrambledTextNeverHoldsTheCaret() {
        // The verify-code change joins scrambled codes with "^".
        for (int i = 0; i < 200; ++i)
            QVERIFY(!ScrambleText(ScrambleTable::builtIn().row(i % 20)).contains(u'^'));
    }

    void charactersOutsideTheTablePassUnchanged() {
        const QString scrambled = ScrambleText(QStringLiteral("^\u00e9^"));
        // The text starts at position 1, behind the first marker. Characters without a column in
        // the table are copied, which is why "^" can appear here but not in text made of table
        // characters.
        QCOMPARE(scrambled.mid(1, 3), QStringLiteral("^\u00e9^"));
    }

    void builtInTableIsPinned() {
        // A workstation and a server built from different tables cannot sign on; this vector
        // changes only when someone edits the table.
        QCOMPARE(ScrambleTable::builtIn().translate(QStringLiteral("DEMO;12#"), 0, 1),
                 QStringLiteral("p_T;NX%7"));
        // The blank in front is row 0 and the "!" at the end is row 1, the same two rows that
        // translate is given above.
        QCOMPARE(UnscrambleText(QStringLiteral(" p_T;NX%7!")), QStringLiteral("DEMO;12#"));
    }

    void malformedScrambledTextGivesEmpty_data() {
        QTest::addColumn<QString>("scrambled");
        QTest::newRow("empty") << QString();
        QTest::newRow("one character") << QStringLiteral("!");
        // "4" has code 52, and 52 - 32 = 20 is one past the last row. Code 31 in the next row
        // gives -1. Both must be caught before the number is used as an index.
        QTest::newRow("first marker past row 19") << QStringLiteral("4abc!");
        QTest::newRow("last marker below row 0") << QStringLiteral("!abc\x1f");
    }
    void malformedScrambledTextGivesEmpty() {
        QFETCH(QString, scrambled);
        QCOMPARE(UnscrambleText(scrambled), QString());
    }

    void tableTextIsAccepted_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("built-in rows, LF") << builtInText();
        // Carriage returns must not become part of a row, and the final line break must not count
        // as an empty row 21.
        QTest::newRow("built-in rows, CRLF, final break")
            << builtInText(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        QTest::newRow("rotated alphabet") << rotatedTable();
    }
    void tableTextIsAccepted() {
        QFETCH(QString, text);
        QString error;
        const auto table = ScrambleTable::fromText(text, &error);
        QVERIFY2(table, qPrintable(error));
        const QString plain = QStringLiteral("HELLO;WORLD");
        // The table is passed to both calls, so the current table is neither used nor changed.
        QCOMPARE(UnscrambleText(ScrambleText(plain, *table), *table), plain);
    }

    void malformedTableIsRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        // Without trimming, the final line break would add an empty row and each case below would
        // fail on its row count instead. The indexes here start at 0 but the messages count from
        // 1, so rows[3] is reported as row 4.
        QStringList rows = rotatedTable().trimmed().split(u'\n');
        QTest::newRow("19 rows") << rows.mid(1).join(u'\n') << "has 19";
        QTest::newRow("21 rows") << (rows + QStringList{rows[0]}).join(u'\n') << "has 21";
        QStringList repeated = rows;
        // A takes the place of B, so the length is still 26 and only the repetition is wrong.
        repeated[3] = QStringLiteral("AACDEFGHIJKLMNOPQRSTUVWXYZ");
        QTest::newRow("repeated character") << repeated.join(u'\n') << "row 4 holds \"A\" twice";
        QStringList other = rows;
        // Z gives way to 1: the length is right and nothing repeats, but the row no longer has the
        // characters of the others, so a column lookup could miss.
        other[5] = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY1");
        QTest::newRow("different character set") << other.join(u'\n') << "row 6 is not an arrangement";
        QStringList caret = rows;
        caret[0].replace(u'Z', u'^');
        QTest::newRow("caret") << caret.join(u'\n') << "row 1 holds a character";
        QStringList empty = rows;
        empty[9].clear();
        QTest::newRow("empty row") << empty.join(u'\n') << "row 10 is empty";
        QStringList accented = rows;
        accented[2].replace(u'A', QChar(0xe9));
        QTest::newRow("non-ASCII") << accented.join(u'\n') << "row 3 holds a character";
    }
    void malformedTableIsRefused() {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!ScrambleTable::fromText(text, &error));
        // Only the telling part of the message is compared, enough to show that the table was
        // refused for the intended reason.
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void tableFile() {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!ScrambleTable::fromFile(dir.filePath("missing.txt"), &error));
        QVERIFY2(error.contains("cannot read the scramble table"), qPrintable(error));

        QFile bad(dir.filePath("bad.txt"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("ABC\nCBA\n");
        // Closing writes the buffered bytes out, so that fromFile finds the whole table.
        bad.close();
        QVERIFY(!ScrambleTable::fromFile(bad.fileName(), &error));
        QVERIFY2(error.contains("is malformed: a scramble table has 20 rows, this one has 2"),
                 qPrintable(error));

        QFile good(dir.filePath("good.txt"));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(rotatedTable().toLatin1());
        good.close();
        const auto table = ScrambleTable::fromFile(good.fileName(), &error);
        QVERIFY(table);
        // Row 0 to row 1 of the rotated table shifts each letter by one.
        QCOMPARE(table->translate(QStringLiteral("ABZ1"), 0, 1), QStringLiteral("BCA1"));
    }

    void currentTableCanBeReplaced() {
        QString error;
        const auto table = ScrambleTable::fromText(rotatedTable(), &error);
        QVERIFY(table);
        RLQHash::setCurrentTable(*table);
        const QString scrambled = ScrambleText(QStringLiteral("ABC"));
        // Scrambling was given no table, so reading the text back with the rotated one shows that
        // the replacement took effect.
        QCOMPARE(UnscrambleText(scrambled, *table), QStringLiteral("ABC"));
        // Puts the shared table back, since later calls without a table would otherwise go on
        // using the rotated one.
        RLQHash::setCurrentTable(ScrambleTable::builtIn());
        QCOMPARE(UnscrambleText(ScrambleText(QStringLiteral("ABC"))), QStringLiteral("ABC"));
    }
};

QTEST_APPLESS_MAIN(TestRlqHash)
#include "tst_rlqhash.moc"
