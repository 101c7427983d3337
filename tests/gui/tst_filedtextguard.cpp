// A filed box refuses what the server would not get as typed: the text typed, pasted or dropped
// with such a character is not added, the box keeps its text and caret, and one message names the
// characters.
#include "FiledTextGuard.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

// The data slot lists the cases and the slot of the same name runs once per row, on a fresh pair
// of boxes each time.
class TestFiledTextGuard : public QObject {
    Q_OBJECT
private slots:
    void refusedWhereTypedOrPasted_data();
    void refusedWhereTypedOrPasted();
    void theProgramsOwnTextStands();
};

namespace {

// The boxes side by side, so every case runs on both kinds.
struct Boxes {
    // Has to stay the first member: the two boxes are created with it as their parent, and members
    // are initialised in the order they are declared. As the parent it also deletes them.
    QWidget window;
    QLineEdit *line = new QLineEdit(&window);
    QPlainTextEdit *memo = new QPlainTextEdit(&window);
};

// A box that is no QLineEdit is taken to be a QPlainTextEdit without a check, here and in the two
// helpers below, so a third kind of box needs its own branch in all of them.
QString textOf(QWidget *box) {
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    return static_cast<QPlainTextEdit *>(box)->toPlainText();
}

int caretOf(QWidget *box) {
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->cursorPosition();
    return static_cast<QPlainTextEdit *>(box)->textCursor().position();
}

void select(QWidget *box, int from, int to) {
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        // QLineEdit wants a start and a length, not an end. With a length of 0 it just places the
        // caret, which the typed cases rely on.
        line->setSelection(from, to - from);
        return;
    }
    auto *memo = static_cast<QPlainTextEdit *>(box);
    QTextCursor cursor = memo->textCursor();
    // The first call moves anchor and caret together, the second only the caret, so the caret ends
    // at "to" as in the line edit.
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    // textCursor() gives a copy; the box changes only when it is set back.
    memo->setTextCursor(cursor);
}

} // namespace

void TestFiledTextGuard::refusedWhereTypedOrPasted_data() {
    QTest::addColumn<bool>("memo");
    QTest::addColumn<bool>("caretRefused");
    QTest::addColumn<bool>("paste"); // else typed
    QTest::addColumn<QString>("input");
    // The box's text afterwards: typed where "Lodz" begins, pasted over "Lodz".
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Only two of the four letters of "Łódź" are named, because windows-1252 has "ó" and "d". One
    // unusable letter is enough to refuse the whole paste.
    const QString outside =
        QString::fromUtf8("\"Ł\" and \"ź\" cannot be filed: the character set the server is "
                          "reached with (windows-1252) has no such characters.\r\nWhat was "
                          "typed or pasted has not been added.");
    const QString caret =
        QStringLiteral("\"^\" cannot be used in this text: the server takes it as a separator."
                       "\r\nWhat was typed or pasted has not been added.");
    // "from " is 5 characters long, so "Lodz" covers positions 5 to 9, the numbers used by the
    // test.
    const QString before = QStringLiteral("from Lodz today");
    for (const bool memo : {false, true}) {
        const char *kind = memo ? "memo" : "line";
        QTest::addRow("%s: typed", kind) << memo << false << false << QString::fromUtf8("Ł") << before
                                         << QString::fromUtf8("\"Ł\" cannot be filed: the character set the "
                                                              "server is reached with (windows-1252) has no "
                                                              "such character.\r\nWhat was typed or pasted "
                                                              "has not been added.");
        QTest::addRow("%s: pasted over a selection", kind)
            << memo << false << true << QString::fromUtf8("Łódź") << before << outside;
        // An empty message marks input that is accepted, and the text column then holds the
        // changed text.
        QTest::addRow("%s: pasted, all in the code page", kind)
            << memo << false << true << QString::fromUtf8("Kraków") << "from Kraków today" << QString();
        // This row and the next paste the same text, so the caret rule alone decides the outcome.
        QTest::addRow("%s: caret refused", kind) << memo << true << true << "A^B" << before << caret;
        QTest::addRow("%s: caret allowed", kind) << memo << false << true << "A^B"
                                                 << "from A^B today" << QString();
    }
}

void TestFiledTextGuard::refusedWhereTypedOrPasted() {
    QFETCH(bool, memo);
    QFETCH(bool, caretRefused);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const TCaretRule rule = caretRefused ? TCaretRule::Refused : TCaretRule::Allowed;
    Boxes boxes;
    GuardFiledText(boxes.line, rule);
    GuardFiledText(boxes.memo, rule);
    boxes.line->setText(QStringLiteral("from Lodz today"));
    boxes.memo->setPlainText(QStringLiteral("from Lodz today"));
    QWidget *box = memo ? static_cast<QWidget *>(boxes.memo) : boxes.line;
    boxes.window.show();
    // Key input and the focus check at the end need the window to be active, not merely visible.
    QVERIFY(QTest::qWaitForWindowActive(&boxes.window));
    box->setFocus();

    MessageBoxResponder responder;
    // The answer is set up before the input, so it is ready whenever the message appears.
    if (!message.isEmpty())
        responder.answer(MessageButton::Ok, message);
    select(box, 5, paste ? 9 : 5);
    if (paste) {
        QApplication::clipboard()->setText(input);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        // The keyboard of the workstation has the letter: a key that types it.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, input);
        // sendEvent delivers the key before it returns, so the text can be compared straight away.
        QApplication::sendEvent(box, &key);
    }
    QCOMPARE(textOf(box), text);
    if (message.isEmpty()) {
        // Lets pending events run first, so a message opened with a delay would still be noticed.
        QTest::qWait(0);
        QVERIFY(responder.boxes().isEmpty());
        return;
    }
    // The caret stays where it was, after the text a paste would have replaced.
    QCOMPARE(caretOf(box), paste ? 9 : 5);
    // The message may come up only once the event loop runs, hence the retry; after that there
    // must be exactly one, even for two refused characters.
    QTRY_VERIFY(responder.allAnswersUsed());
    QCOMPARE(responder.boxes().size(), 1);
    QCOMPARE(responder.boxes().first().caption, QStringLiteral("Characters Not Allowed"));
    // Once the message is answered the focus must be back in the box, so the user can go on
    // typing.
    QCOMPARE(QApplication::focusWidget(), box);
}

// The guard is for input by the user. Text set by the program goes in unchanged and without a
// message, even with a character the rule refuses.
void TestFiledTextGuard::theProgramsOwnTextStands() {
    MessageBoxResponder responder;
    QLineEdit line;
    GuardFiledText(&line, TCaretRule::Refused);
    line.setText(QStringLiteral("A^B"));
    QCOMPARE(line.text(), QStringLiteral("A^B"));
    QTest::qWait(0);
    QVERIFY(responder.boxes().isEmpty());
}

QTEST_MAIN(TestFiledTextGuard)
#include "tst_filedtextguard.moc"
