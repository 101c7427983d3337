/*
 * Drives the verify code window with clicks and key presses and checks what it shows, what reaches
 * a canned server and what ChangeVCKnowOldVC returns. That call runs the window modally, so a test
 * first sets up its answer with answerWindow and then makes the call, during which the answer
 * runs. Inside the answer, BoxRecorder::answerNext comes before the click or key that opens a
 * message box, because the box blocks until it is answered. The recorded texts are mostly compared
 * after the call has returned, with the box from cancelling as the last entry where a test
 * cancels.
 */
#include "CannedSignOnServer.h"
#include "RLQHash.h"
#include "TemporarySettings.h"
#include "VCEdit.h"
#include "tst_signon_helpers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// QTest sends the keys to the given field whether or not it has the focus; setFocus is there so
// that the previous field is left as it would be by a user. The text is added to what the field
// already holds.
void typeInto(QLineEdit *field, const QString &text) {
    field->setFocus();
    QTest::keyClicks(field, text);
}

// First line of each failure message; the reason follows as a second line with its own line break.
const QString NotChanged = QStringLiteral("Your VERIFY code was not changed.\n");

// Cancel, answering the box that says so.
void cancelChange(TfrmVCEdit *window, BoxRecorder &boxes) {
    // Must come before the click, which does not return until the box is closed.
    boxes.answerNext();
    QTest::mouseClick(window->btnCancel, Qt::LeftButton);
}

} // namespace

class TestVCEdit : public QObject {
    Q_OBJECT
    std::unique_ptr<TemporarySettings> settings;
    std::unique_ptr<CannedSignOnServer> server;
    std::unique_ptr<TRPCBroker> broker;

private slots:
    // Qt Test runs this before each test function and again for each data row, so calls counted by
    // the server and answers set on it start afresh.
    void init() {
        settings = std::make_unique<TemporarySettings>();
        server = std::make_unique<CannedSignOnServer>();
        broker = server->connectedBroker();
    }
    // Releases in the reverse order of init(), so the broker is gone before the server it is
    // connected to.
    void cleanup() {
        broker.reset();
        server.reset();
        settings.reset();
    }

    void oldCodeIsLockedFromEightCharacters_data();
    void oldCodeIsLockedFromEightCharacters();
    void codesAreComparedAndSentInCapitals();
    void theNewCodeMustDiffer();
    void confirmationMismatchesAreCounted();
    void theServersRefusalIsShown_data();
    void theServersRefusalIsShown();
    void helpIsFetchedOnce();
    void okIsTheDefaultButtonOnlyWithAllThreeFields();
    void aBrokerErrorEndsTheChange();
    void codesTooLongToSendAreRefusedHere();
};

void TestVCEdit::oldCodeIsLockedFromEightCharacters_data() {
    QTest::addColumn<QString>("oldCode");
    QTest::addColumn<bool>("locked");
    // The two rows stand on either side of the limit: seven characters leave the old code to be
    // typed, eight fill the field and lock it.
    QTest::newRow("7 characters") << "SEVEN77" << false;
    QTest::newRow("8 characters") << "EIGHT888" << true;
}

void TestVCEdit::oldCodeIsLockedFromEightCharacters() {
    QFETCH(QString, oldCode);
    QFETCH(bool, locked);
    TVCEdit change;
    change.SetRPCBroker(broker.get());
    BoxRecorder boxes;
    // The answer may capture locals by reference because it runs inside ChangeVCKnowOldVC, while
    // they still exist.
    answerWindow<TfrmVCEdit>([&](TfrmVCEdit *window) {
        QCOMPARE(window->windowTitle(), QStringLiteral("Change Tarsa Verify Code"));
        // A code that is too short is not shown at all: "SEVEN77" leaves the field empty and open.
        QCOMPARE(window->edtOldVC->text(), locked ? oldCode : QString());
        QCOMPARE(window->edtOldVC->isEnabled(), !locked);
        QCOMPARE(window->edtNewVC->echoMode(), QLineEdit::Password);
        boxes.answerNext();
        QTest::mouseClick(window->btnCancel, Qt::LeftButton);
    });
    QVERIFY(!change.ChangeVCKnowOldVC(oldCode));
    QCOMPARE(boxes.texts, QStringList{NotChanged + "You chose to cancel the change.\n"});
    QCOMPARE(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Information});
    QVERIFY(!change.FOldVCSet);
    // Cancelling must not cost a server call.
    QVERIFY(server->sent("KNS CVC").isEmpty());
}

void TestVCEdit::codesAreComparedAndSentInCapitals() {
    TVCEdit change;
    change.SetRPCBroker(broker.get());
    BoxRecorder boxes;
    answerWindow<TfrmVCEdit>([&](TfrmVCEdit *window) {
        // "short" has five characters, so the old code's field is open and can be typed into.
        typeInto(window->edtOldVC, "old.code1");
        typeInto(window->edtNewVC, "new.code2");
        // Differs from the new code in case only and still has to count as a match.
        typeInto(window->edtConfirmVC, "NEW.code2");
        boxes.answerNext();
        // Return works as OK here because all three fields are filled, which makes OK the default
        // button.
        QTest::keyClick(window->edtConfirmVC, Qt::Key_Return);
    });
    QVERIFY(change.ChangeVCKnowOldVC("short"));
    QCOMPARE(boxes.texts, QStringList{"Your VERIFY CODE has been changed"});
    const QStringList sent = server->sent("KNS CVC");
    QCOMPARE(sent.size(), 1);
    // The call carries the old, new and confirming codes in that order, joined by "^". Getting
    // exactly three parts also shows that no scrambled code contains a "^" of its own.
    const QStringList codes = sent.first().split(u'^');
    QCOMPARE(codes.size(), 3);
    QCOMPARE(UnscrambleText(codes[0]), QStringLiteral("OLD.CODE1"));
    QCOMPARE(UnscrambleText(codes[1]), QStringLiteral("NEW.CODE2"));
    QCOMPARE(UnscrambleText(codes[2]), QStringLiteral("NEW.CODE2"));
}

void TestVCEdit::theNewCodeMustDiffer() {
    TVCEdit change;
    change.SetRPCBroker(broker.get());
    BoxRecorder boxes;
    answerWindow<TfrmVCEdit>([&](TfrmVCEdit *window) {
        typeInto(window->edtNewVC, "same.code1");
        typeInto(window->edtConfirmVC, "same.code1");
        boxes.answerNext();
        QTest::mouseClick(window->btnOK, Qt::LeftButton);
        // Compared inside the answer, while this is the only box recorded; cancelling below adds
        // another.
        QCOMPARE(boxes.texts, QStringList{NotChanged + "The new code is the same as the current one.\n"});
        QVERIFY(window->isVisible());
        QCOMPARE(window->edtNewVC->text(), QString());
        QCOMPARE(window->edtConfirmVC->text(), QString());
        // The code was passed as "Same.Code1" and typed as "same.code1"; both become capitals,
        // which is why they count as equal.
        QCOMPARE(window->edtOldVC->text(), QStringLiteral("SAME.CODE1"));
        // Asks the window and not the application, so the check holds even if the window is not
        // the active one.
        QCOMPARE(window->focusWidget(), window->edtNewVC);
        cancelChange(window, boxes);
    });
    QVERIFY(!change.ChangeVCKnowOldVC("Same.Code1"));
    QVERIFY(server->sent("KNS CVC").isEmpty());
}

void TestVCEdit::confirmationMismatchesAreCounted() {
    TVCEdit change;
    change.SetRPCBroker(broker.get());
    BoxRecorder boxes;
    QStringList newFieldAfter, confirmFieldAfter;
    answerWindow<TfrmVCEdit>([&](TfrmVCEdit *window) {
        const auto mismatch = [&] {
            typeInto(window->edtConfirmVC, "other.code9");
            boxes.answerNext();
            QTest::mouseClick(window->btnOK, Qt::LeftButton);
            // The texts are only recorded here: a failing QCOMPARE would return from this inner
            // lambda alone and let the rest of the answer go on.
            newFieldAfter << window->edtNewVC->text();
            confirmFieldAfter << window->edtConfirmVC->text();
        };
        typeInto(window->edtNewVC, "new.code2");
        // The first three mismatches keep the new code and clear the confirmation. The fourth
        // drops "Try again." and clears the new code too.
        for (int i = 0; i < 4; ++i)
            mismatch();
        // Editing the new code and leaving the field starts the count again (leaving a field
        // needs an active window).
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        typeInto(window->edtNewVC, "new.code3");
        window->edtConfirmVC->setFocus();
        // Read straight after the focus has moved, to show that leaving the edited field does the
        // reset and not the next click on OK.
        QCOMPARE(change.FConfirmFailCnt, 0);
        mismatch();
        cancelChange(window, boxes);
    });
    QVERIFY(!change.ChangeVCKnowOldVC("CURRENT#1"));
    const QString again = NotChanged + "The confirmation code does not match.  Try again.\n";
    const QString final = NotChanged + "The confirmation code does not match.\n";
    // The sixth text is the one from cancelling and is left out. The fifth says "Try again." once
    // more because the count had restarted.
    QCOMPARE(boxes.texts.mid(0, 5), (QStringList{again, again, again, final, again}));
    QCOMPARE(newFieldAfter, (QStringList{"NEW.CODE2", "NEW.CODE2", "NEW.CODE2", "", "NEW.CODE3"}));
    QCOMPARE(confirmFieldAfter, (QStringList{"", "", "", "", ""}));
}

void TestVCEdit::theServersRefusalIsShown_data() {
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<QString>("reason");
    QTest::newRow("with a reason") << QStringList{"1", "The code was used before."}
                                   << "The code was used before.";
    // Without a second line there is no reason to show, and the message is the first line followed
    // by an empty one.
    QTest::newRow("a single line") << QStringList{"1"} << "";
}

void TestVCEdit::theServersRefusalIsShown() {
    QFETCH(QStringList, answer);
    QFETCH(QString, reason);
    // Replaces the canned answer before the window makes its call.
    server->set("KNS CVC", answer);
    TVCEdit change;
    change.SetRPCBroker(broker.get());
    BoxRecorder boxes;
    answerWindow<TfrmVCEdit>([&](TfrmVCEdit *window) {
        typeInto(window->edtNewVC, "new.code2");
        typeInto(window->edtConfirmVC, "new.code2");
        boxes.answerNext();
        QTest::mouseClick(window->btnOK, Qt::LeftButton);
        QVERIFY(window->isVisible());
        // A refused code has to be typed anew, so both fields are emptied while the window stays
        // open.
        QCOMPARE(window->edtNewVC->text(), QString());
        QCOMPARE(window->edtConfirmVC->text(), QString());
        cancelChange(window, boxes);
    });
    QVERIFY(!change.ChangeVCKnowOldVC("CURRENT#1"));
    QCOMPARE(boxes.texts.first(), NotChanged + reason + "\n");
}

void TestVCEdit::helpIsFetchedOnce() {
    TVCEdit change;
    change.SetRPCBroker(broker.get());
    BoxRecorder boxes;
    answerWindow<TfrmVCEdit>([&](TfrmVCEdit *window) {
        // Two clicks must give the same text twice with one call to the server, so the window has
        // to keep what it fetched.
        for (int i = 0; i < 2; ++i) {
            boxes.answerNext();
            QTest::mouseClick(window->btnHelp, Qt::LeftButton);
        }
        cancelChange(window, boxes);
    });
    // A five-character code counts as unknown, which puts the line about the current code at the
    // head of the help.
    change.ChangeVCKnowOldVC("SHORT");
    QCOMPARE(server->sent("KNS AV HELP").size(), 1);
    const QString help =
        QStringLiteral("Enter your current verify code first.\nEnter a new verify code and then "
                       "confirm it.\n\nCodes are 8 to 20 characters with a digit.");
    QCOMPARE(boxes.texts.mid(0, 2), (QStringList{help, help}));

    // With the old code known there is nothing to say about it.
    TVCEdit known;
    known.SetRPCBroker(broker.get());
    answerWindow<TfrmVCEdit>([&](TfrmVCEdit *window) {
        boxes.answerNext();
        QTest::mouseClick(window->btnHelp, Qt::LeftButton);
        cancelChange(window, boxes);
    });
    known.ChangeVCKnowOldVC("CURRENT#1");
    // The recorder serves both windows: entries 0 and 1 are the first window's help, 2 its
    // cancelling, and 3 this window's help.
    QVERIFY(boxes.texts.at(3).startsWith("Enter a new verify code and then confirm it."));
}

void TestVCEdit::okIsTheDefaultButtonOnlyWithAllThreeFields() {
    TVCEdit change;
    // Built directly and never run modally or shown; the keys go straight to the fields and no
    // broker is needed.
    TfrmVCEdit window(&change);
    QVERIFY(!window.btnOK->isDefault());
    QTest::keyClicks(window.edtOldVC, "A");
    QTest::keyClicks(window.edtNewVC, "B");
    QVERIFY(!window.btnOK->isDefault());
    QTest::keyClicks(window.edtConfirmVC, "C");
    QVERIFY(window.btnOK->isDefault());
    // Removes the single "B", so one field is empty again and OK has to give up being the default.
    QTest::keyClick(window.edtNewVC, Qt::Key_Backspace);
    QVERIFY(!window.btnOK->isDefault());
    // Push buttons in a dialog are auto-default unless told otherwise, and Return could then press
    // one of them although no default is set.
    for (QPushButton *button : {window.btnOK, window.btnCancel, window.btnHelp})
        QVERIFY(!button->autoDefault());
}

void TestVCEdit::aBrokerErrorEndsTheChange() {
    server->drop("KNS CVC");
    TVCEdit change;
    change.SetRPCBroker(broker.get());
    bool closed = false;
    answerWindow<TfrmVCEdit>([&](TfrmVCEdit *window) {
        typeInto(window->edtNewVC, "new.code2");
        typeInto(window->edtConfirmVC, "new.code2");
        // No box is set up to be answered here, since the error is expected to leave the window
        // without one.
        QTest::mouseClick(window->btnOK, Qt::LeftButton);
        // Taken inside the answer, before answerWindow closes any window still open; checked
        // later, it would be true in every case.
        closed = !window->isVisible();
    });
    // The error passes on to the caller (the sign-on window handles it as Cancel).
    bool raised = false;
    try {
        change.ChangeVCKnowOldVC("CURRENT#1");
    } catch (const EBrokerError &) {
        raised = true;
    }
    QVERIFY(closed);
    QVERIFY(raised);
    QVERIFY(!broker->RPCBError().isEmpty());
}

// New codes of 600 characters make a call the wire format cannot carry: the window says so
// and stays, with what was typed, for a shorter code.
void TestVCEdit::codesTooLongToSendAreRefusedHere() {
    TVCEdit change;
    change.SetRPCBroker(broker.get());
    BoxRecorder boxes;
    const QString code(600, u'N');
    answerWindow<TfrmVCEdit>([&](TfrmVCEdit *window) {
        // setText puts in all 600 characters at once. They are capitals already, so the field can
        // be compared with the same string afterwards.
        window->edtNewVC->setText(code);
        window->edtConfirmVC->setText(code);
        boxes.answerNext();
        QTest::mouseClick(window->btnOK, Qt::LeftButton);
        QVERIFY(window->isVisible());
        QCOMPARE(window->edtNewVC->text(), code);
        cancelChange(window, boxes);
    });
    QVERIFY(!change.ChangeVCKnowOldVC("CURRENT#1"));
    QVERIFY2(boxes.texts.first().startsWith(NotChanged + "In generation of message to server, call to LPack"),
             qPrintable(boxes.texts.first()));
    // The call failed while it was being built, so the connection stays up and nothing has reached
    // the server.
    QVERIFY(broker->Connected());
    QVERIFY(server->sent("KNS CVC").isEmpty());
}

QTEST_MAIN(TestVCEdit)
#include "tst_vcedit.moc"
