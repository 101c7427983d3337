// What a lost connection tells the user was not filed, and the file of typed work it offers.
#include "UnfiledWork.h"

#include <QTest>

// Checks two text builders against literal expected output: UnfiledWorkMessage, which turns flags
// and order names into a message, and TypedWorkText, which lays out the visit's values and the
// note. The message cases run from a table: the _data slot fills it, and the slot of the same name
// runs once per row. Both texts are split at CRLF or compared with it written out, so the line
// breaks themselves are part of what is checked.
class TestUnfiledWork : public QObject {
    Q_OBJECT
private slots:
    void namesWhatWasNotFiled_data() {
        QTest::addColumn<bool>("visit");
        QTest::addColumn<bool>("noteUnsigned");
        QTest::addColumn<bool>("noteNotSent");
        QTest::addColumn<QStringList>("orders");
        QTest::addColumn<QStringList>("named"); // the lines after "Not filed:"
        // With nothing left to file the message is empty, without heading or offer to save.
        QTest::newRow("nothing left") << false << false << false << QStringList() << QStringList();
        QTest::newRow("visit and a note never sent")
            << true << false << true << QStringList()
            << QStringList{"- the visit of 01/02/27 (its flowsheet entry, dosing and profile)",
                           "- the progress note typed in the editor"};
        QTest::newRow("unsigned note and both orders")
            << true << true << false << QStringList{"INR", "CBC"}
            << QStringList{
                   "- the visit of 01/02/27 (its flowsheet entry, dosing and profile)",
                   "- the progress note: it is on the server unsigned; please check in Medrix for the "
                   "status of this note",
                   "- the local INR order", "- the local CBC order"};
    }
    void namesWhatWasNotFiled() {
        QFETCH(bool, visit);
        QFETCH(bool, noteUnsigned);
        QFETCH(bool, noteNotSent);
        QFETCH(QStringList, orders);
        QFETCH(QStringList, named);
        const QString message =
            UnfiledWorkMessage({visit, QStringLiteral("01/02/27"), noteUnsigned, noteNotSent, orders});
        if (named.isEmpty()) {
            QCOMPARE(message, QString());
            return;
        }
        // The message is peeled from both ends: heading, closing question, then the blank line
        // before that question. What remains must equal the named lines in their order, so an
        // extra or missing line fails.
        QStringList lines = message.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.takeFirst(), QStringLiteral("The connection to the server was lost. Not filed:"));
        QCOMPARE(lines.takeLast(),
                 QStringLiteral("Save what you typed (the note and the visit's values) to a file?"));
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines, named);
    }

    // Comments of several lines stay lines under their label; an empty note says so.
    void typedWorkKeepsEveryLine() {
        const QString text =
            TypedWorkText(QStringLiteral("LEE,ANN"), {{"INR", "2.4 01/02/27"}, {"Comments", "First\nSecond"}},
                          QStringLiteral("Note line 1\nNote line 2"));
        QCOMPARE(
            text.split(QStringLiteral("\r\n")),
            (QStringList{"Not filed for LEE,ANN", "", "Visit:", "  INR: 2.4 01/02/27", "  Comments: First",
                         "    Second", "", "Progress note:", "Note line 1", "Note line 2", ""}));
        // Two blanks and a newline count as no note, so a check of the length alone would not be
        // enough.
        QVERIFY(TypedWorkText("LEE,ANN", {}, "  \n").contains("Progress note:\r\n  (none typed)\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestUnfiledWork)
#include "tst_model_unfiledwork.moc"
