/*
 * Checks ShowMessageBox by its numeric flags and return codes, against the real QMessageBox and
 * then with a MessageBoxResponder answering in its place. The real box blocks its caller, so its
 * checks are queued beforehand and run inside the box's event loop, where they also press what
 * closes it. The responder tests script their answers before the call; two of them pass because
 * the responder reports a failure.
 */
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "Screenshot.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void realBox_data();
    void realBox();
    void responderRecordsAndAnswers();
    void responderFailsOnUnexpectedBox();
    void responderFailsOnOtherText();
};

// The flags are a sum: 36 is 32 for the question icon plus 4 for Yes and No, and 292 adds 256,
// which makes the second button the default. The first name in a row's buttons is its default,
// hence No before Yes there.
void TestMessageBox::realBox_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("expected");
    const auto icon = [](QMessageBox::Icon i) { return int(i); };
    QTest::newRow("0 plain OK") << 0 << icon(QMessageBox::NoIcon) << QStringList{"OK"} << "OK" << 1;
    QTest::newRow("16 error OK") << 16 << icon(QMessageBox::Critical) << QStringList{"OK"} << "OK" << 1;
    QTest::newRow("17 error OK Cancel, OK")
        << 17 << icon(QMessageBox::Critical) << QStringList{"OK", "Cancel"} << "OK" << 1;
    QTest::newRow("17 error OK Cancel, Cancel")
        << 17 << icon(QMessageBox::Critical) << QStringList{"OK", "Cancel"} << "Cancel" << 2;
    QTest::newRow("36 question Yes") << 36 << icon(QMessageBox::Question) << QStringList{"Yes", "No"} << "Yes"
                                     << 6;
    QTest::newRow("36 question No") << 36 << icon(QMessageBox::Question) << QStringList{"Yes", "No"} << "No"
                                    << 7;
    QTest::newRow("292 question, No the default")
        << 292 << icon(QMessageBox::Question) << QStringList{"No", "Yes"} << "No" << 7;
    QTest::newRow("48 warning OK") << 48 << icon(QMessageBox::Warning) << QStringList{"OK"} << "OK" << 1;
    QTest::newRow("64 information OK")
        << 64 << icon(QMessageBox::Information) << QStringList{"OK"} << "OK" << 1;
    QTest::newRow("65 information Cancel")
        << 65 << icon(QMessageBox::Information) << QStringList{"OK", "Cancel"} << "Cancel" << 2;
    // Escape gives 1 where OK is the lone button, and 2 where there is a Cancel.
    QTest::newRow("48 warning, Escape")
        << 48 << icon(QMessageBox::Warning) << QStringList{"OK"} << "Escape" << 1;
    QTest::newRow("17 error, Escape")
        << 17 << icon(QMessageBox::Critical) << QStringList{"OK", "Cancel"} << "Escape" << 2;
}

void TestMessageBox::realBox() {
    QFETCH(int, flags);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QFETCH(QString, press);
    QFETCH(int, expected);

    bool inspected = false;
    // ShowMessageBox returns only once the box is closed, so the inspection is queued first and
    // fires when the box's event loop runs.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        inspected = true;
        // Whatever fails below, the box must not stay open and hang the test.
        const auto closeAnyway = qScopeGuard([box] {
            // A failed check returns from the lambda alone; the guard then closes the box so that
            // ShowMessageBox can return. After a normal press the box is already hidden and is
            // left as it is.
            if (box->isVisible())
                box->reject();
        });
        QCOMPARE(box->text(), "The text");
        QCOMPARE(box->windowTitle(), "The caption");
        QCOMPARE(int(box->icon()), icon);
        QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        QVERIFY(!box->parentWidget());
        QStringList shown;
        QPushButton *wanted = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            const QString text = button->text().remove(u'&');
            shown.append(text);
            if (text == press)
                wanted = qobject_cast<QPushButton *>(button);
        }
        shown.sort();
        QStringList sortedButtons = buttons;
        sortedButtons.sort();
        QCOMPARE(shown, sortedButtons);
        QCOMPARE(box->defaultButton()->text().remove(u'&'), buttons.first());
        saveScreenshot(box, QStringLiteral("MessageBox %1").arg(flags));
        // No button is called Escape, so wanted is null in those rows; in the others the
        // comparison of the button lists has shown that the button exists.
        if (press == "Escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else
            wanted->click();
    });
    QCOMPARE(ShowMessageBox("The text", "The caption", flags), expected);
    // Without an active message box the lambda leaves early, and this catches the checks that did
    // not run.
    QVERIFY(inspected);
}

void TestMessageBox::responderRecordsAndAnswers() {
    MessageBoxResponder responder;
    // Answers are used in the order scripted: No for the first box, whose text must match, then OK
    // for the second, whose text is left open.
    responder.answer(MessageButton::No, "Delete the entry?");
    responder.answer(MessageButton::Ok);
    QCOMPARE(ShowMessageBox("Delete the entry?", "Confirm", 36), MessageButton::No);
    QCOMPARE(ShowMessageBox("Done.", "Information", 64), MessageButton::Ok);
    QVERIFY(responder.allAnswersUsed());
    QCOMPARE(responder.boxes().size(), 2);
    QCOMPARE(responder.boxes().at(0).caption, "Confirm");
    QCOMPARE(responder.boxes().at(0).flags, 36);
    QCOMPARE(responder.boxes().at(1).text, "Done.");
}

void TestMessageBox::responderFailsOnUnexpectedBox() {
    MessageBoxResponder responder;
    // The expected failure is the one the responder reports during the next call. Had it reported
    // none, the comparison below would meet the expectation instead and count as an unexpected
    // pass.
    QEXPECT_FAIL("", "a box nobody scripted fails the test", Continue);
    ShowMessageBox("Surprise", "Caption", 36);
    QCOMPARE(responder.boxes().size(), 1);
}

void TestMessageBox::responderFailsOnOtherText() {
    MessageBoxResponder responder;
    responder.answer(MessageButton::Yes, "Expected text");
    QEXPECT_FAIL("", "a box with another text fails the test", Continue);
    ShowMessageBox("Other text", "Caption", 36);
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
