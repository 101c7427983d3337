/*
 * Checks how fields, numbered from 1, are read out of delimited text. The _data slots fill the
 * tables, and the slot of the same name then runs once for each row. A single field is read with
 * Piece() and again through PieceViews(), so the two must agree; ranges go through PieceRange()
 * with a caret as the delimiter.
 */
#include "QXFn.h"

#include <QTest>

#include <algorithm>

class TestPiece : public QObject {
    Q_OBJECT
private slots:
    void piece_data();
    void piece();
    void pieceRange_data();
    void pieceRange();
};

void TestPiece::piece_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("third field") << "a^b^c"
                                 << "^" << 3 << "c";
    QTest::newRow("past the end") << "a^b^c"
                                  << "^" << 4 << "";
    QTest::newRow("no delimiter, field 1") << "abc"
                                           << "^" << 1 << "abc";
    QTest::newRow("no delimiter, field 2") << "abc"
                                           << "^" << 2 << "";
    QTest::newRow("empty middle field") << "a^^c"
                                        << "^" << 2 << "";
    QTest::newRow("empty text") << ""
                                << "^" << 1 << "";
    // Numbers below 1 are read as 1, so they give the first field and not an empty text.
    QTest::newRow("zero means first") << "a^b"
                                      << "^" << 0 << "a";
    QTest::newRow("negative means first") << "a^b"
                                          << "^" << -3 << "a";
    QTest::newRow("other delimiter") << "x|y|z"
                                     << "|" << 2 << "y";
    QTest::newRow("trailing delimiter") << "a^b^"
                                        << "^" << 3 << "";
    // The caret after the NUL is not seen. The text ends at b, so it has two fields and the third
    // is empty.
    QTest::newRow("NUL ends the text") << QString("a^b") + QChar(0) + "^c"
                                       << "^" << 3 << "";
}

void TestPiece::piece() {
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(Piece(text, delimiter.at(0), n), expected);
    // All fields in order hold the same one at its place.
    QStringList fields;
    for (const QStringView field : PieceViews(text, delimiter.at(0)))
        fields << field.toString();
    // The list counts from 0 and n is raised to at least 1, so 0 and -3 both look at index 0. Past
    // the end value() gives an empty string, as Piece() does.
    QCOMPARE(fields.value(std::max(n, 1) - 1), expected);
}

void TestPiece::pieceRange_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("expected");
    // Fields 2 to 5 are four fields with three carets between them, so the two missing ones still
    // add theirs.
    QTest::newRow("missing fields are empty") << "a^b^c" << 2 << 5 << "b^c^^";
    QTest::newRow("first above last") << "a^b^c" << 3 << 2 << "";
    QTest::newRow("single field") << "a^b^c" << 2 << 2 << "b";
    QTest::newRow("whole line") << "a^b^c" << 1 << 3 << "a^b^c";
}

void TestPiece::pieceRange() {
    QFETCH(QString, text);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, expected);
    QCOMPARE(PieceRange(text, u'^', first, last), expected);
}

QTEST_APPLESS_MAIN(TestPiece)
#include "tst_piece.moc"
