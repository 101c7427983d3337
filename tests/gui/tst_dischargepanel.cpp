// The discharge reasons of the note group: one reason at a time with its own inputs, the sign
// button following them, "&View/Edit" turning the reason into the note's opening, and "X".
#include "DischargePanel.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "NoteEditorGroup.h"
#include "Screenshot.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Goes into the group's title and into the opening of the "moved" note, so the expected texts
// below contain "North".
const QString clinic = QStringLiteral("North");

// Opens the note group on its discharge reasons for a fixed clinic and day. The reasons pointer
// refers to a panel of the group held here, so group has to be declared first and the pointer is
// valid only as long as this object.
struct OpenGroup {
    TNoteEditorGroup group;
    TDischargePanel *reasons;
    OpenGroup() : reasons(group.pnlDCTop) {
        group.resize(520, 330);
        group.ShowDischargePanel(clinic, QDate(2026, 12, 22));
        // The focus checks need the window active.
        group.activateWindow();
        // The result is kept instead of checked here, because a failing QVERIFY leaves only the
        // function it stands in. Each test therefore checks active itself before going on.
        active = QTest::qWaitForWindowActive(&group);
    }
    bool active = false;
};

// Finds a box by its object name, so that data rows can name the reason as text. An unknown name
// gives null, which callers do not check, so the rows must match the panel's names exactly.
QCheckBox *reasonBox(TDischargePanel *panel, const QString &name) {
    return panel->findChild<QCheckBox *>(name);
}

} // namespace

// Each test builds its own OpenGroup, so no tick, typed text or changed button caption carries
// over from one test or data row to the next.
class TestDischargePanel : public QObject {
    Q_OBJECT
private slots:
    void opensWithEveryReasonUnticked();
    void reasonsExcludeOneAnotherAndTakeTheirInputsAlong();
    void discontinuationShowsItsInputs();
    void signButtonFollowsTheReason_data();
    void signButtonFollowsTheReason();
    void viewEditPutsTheReasonFirst_data();
    void viewEditPutsTheReasonFirst();
    void viewEditRefusesWhatIsMissing_data();
    void viewEditRefusesWhatIsMissing();
    void otherNeedsAWrittenReason();
    void closingPutsEverythingBack();
};

void TestDischargePanel::opensWithEveryReasonUnticked() {
    OpenGroup g;
    QVERIFY(g.active);
    QCOMPARE(g.group.title(), QStringLiteral("D/C from North Anticoagulation Clinic note"));
    QVERIFY(!g.group.btnDCsign->isEnabled());
    QCOMPARE(g.group.btnDCsign->text(), QStringLiteral("&Sign Note"));
    QCOMPARE(g.group.btnDC->text(), QStringLiteral("&View/Edit"));
    // isHidden() tells whether the widget itself is hidden, whatever its parents do, while
    // isVisible() also needs every parent to be shown. The checks use whichever makes the stronger
    // statement.
    QVERIFY(g.group.pnlNote->isHidden());
    QVERIFY(g.group.edtSigDC->isHidden());
    QVERIFY(g.group.btnDCGClose->isVisible());
    QVERIFY(g.reasons->isVisible());
    QCOMPARE(g.reasons->dtpDC->date(), QDate(2026, 12, 22));
    // The inputs are of different classes, so they are cast to QWidget to share one list; the
    // object name tells which of them failed.
    for (QWidget *input :
         {static_cast<QWidget *>(g.reasons->edtPMove), static_cast<QWidget *>(g.reasons->edtPDC),
          static_cast<QWidget *>(g.reasons->dtpDC)})
        QVERIFY2(!input->isEnabled(), qPrintable(input->objectName()));
    QVERIFY(g.reasons->memDC->isHidden());
    saveScreenshot(&g.group, QStringLiteral("discharge_reasons"));
}

void TestDischargePanel::reasonsExcludeOneAnotherAndTakeTheirInputsAlong() {
    OpenGroup g;
    QVERIFY(g.active);
    TDischargePanel *p = g.reasons;
    p->ckbPMove->setChecked(true);
    QVERIFY(p->edtPMove->isEnabled());
    QTest::keyClicks(p->edtPMove, QStringLiteral("Tampa VA"));
    // setChecked() emits toggled but not clicked, so the panel has to react to the change of state
    // for the other reason to be unticked here.
    p->ckbPViol->setChecked(true);
    QVERIFY(!p->ckbPMove->isChecked());
    // The text must go with the tick. Otherwise a destination typed for a dropped reason would
    // still be there when that reason is chosen again.
    QVERIFY(p->edtPMove->text().isEmpty());
    QVERIFY(!p->edtPMove->isEnabled());
    p->ckbPtDC->setChecked(true);
    QVERIFY(!p->ckbPViol->isChecked());
    QTest::keyClicks(p->edtPDC, QStringLiteral("Dr. Smith"));
    QTest::keyClicks(p->memDC, QStringLiteral("falls"));
    p->ckbPMove->setChecked(true);
    QVERIFY(!p->ckbPtDC->isChecked());
    QVERIFY(p->edtPDC->text().isEmpty());
    QVERIFY(p->memDC->toPlainText().isEmpty());
    // After three changes of mind the panel reports the last reason ticked, not the first one or a
    // mixture.
    QCOMPARE(p->Reason(), EDischargeReason::Moved);
}

void TestDischargePanel::discontinuationShowsItsInputs() {
    OpenGroup g;
    QVERIFY(g.active);
    TDischargePanel *p = g.reasons;
    // The second round shows that unticking restores the starting state: the label is not extended
    // again, the text typed in the first round is gone, and the box for other reasons, hidden
    // meanwhile, is back.
    for (int round = 0; round < 2; ++round) {
        p->ckbPtDC->setChecked(true);
        QVERIFY(p->memDC->isVisible());
        QVERIFY(p->edtPDC->isEnabled() && p->dtpDC->isEnabled());
        QVERIFY(p->ckbOther->isHidden());
        // The colon is added once, however often the box is ticked.
        QCOMPARE(p->lblDCFor->text(), QStringLiteral("for (specify):"));
        QTest::keyClicks(p->memDC, QStringLiteral("falls"));
        p->ckbPtDC->setChecked(false);
        QVERIFY(p->memDC->isHidden());
        QVERIFY(p->memDC->toPlainText().isEmpty());
        QVERIFY(!p->edtPDC->isEnabled());
        QVERIFY(p->ckbOther->isVisible());
        QVERIFY(!g.group.btnDCsign->isEnabled());
    }
}

void TestDischargePanel::signButtonFollowsTheReason_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("reasonText");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("moved, destination typed") << "ckbPMove"
                                              << "Tampa"
                                              << ""
                                              << "" << true;
    // Blanks alone do not count as a destination, so three spaces give the same result as an empty
    // field.
    QTest::newRow("moved, blanks typed") << "ckbPMove"
                                         << "   "
                                         << ""
                                         << "" << false;
    QTest::newRow("moved, nothing typed") << "ckbPMove"
                                          << ""
                                          << ""
                                          << "" << false;
    QTest::newRow("violated") << "ckbPViol"
                              << ""
                              << ""
                              << "" << true;
    QTest::newRow("discontinued, person and reason") << "ckbPtDC"
                                                     << ""
                                                     << "Dr. Smith"
                                                     << "falls" << true;
    QTest::newRow("discontinued, person only") << "ckbPtDC"
                                               << ""
                                               << "Dr. Smith"
                                               << "" << false;
    // The single blank typed as the person counts as missing, so the reason text alone does not
    // enable the button.
    QTest::newRow("discontinued, reason only") << "ckbPtDC"
                                               << ""
                                               << " "
                                               << "falls" << false;
    // This reason has no input on the panel that could complete it. The button stays off here and
    // is enabled only by text written in the note, as otherNeedsAWrittenReason shows.
    QTest::newRow("other: only the note decides") << "ckbOther"
                                                  << ""
                                                  << ""
                                                  << "" << false;
}

void TestDischargePanel::signButtonFollowsTheReason() {
    QFETCH(QString, reason);
    QFETCH(QString, destination);
    QFETCH(QString, person);
    QFETCH(QString, reasonText);
    QFETCH(bool, enabled);
    OpenGroup g;
    QVERIFY(g.active);
    TDischargePanel *p = g.reasons;
    reasonBox(p, reason)->setChecked(true);
    // Typing an empty string sends no keys, so one sequence serves all rows. A row fills only the
    // inputs of its own reason, as those of the other reasons are disabled.
    QTest::keyClicks(p->edtPMove, destination);
    QTest::keyClicks(p->edtPDC, person);
    QTest::keyClicks(p->memDC, reasonText);
    QCOMPARE(g.group.btnDCsign->isEnabled(), enabled);
    // Unticking the reason always takes the button away.
    reasonBox(p, reason)->setChecked(false);
    QVERIFY(!g.group.btnDCsign->isEnabled());
}

void TestDischargePanel::viewEditPutsTheReasonFirst_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("firstLine");
    // "North" comes from the clinic given to OpenGroup and "Tampa VA" from the text typed in the
    // test, so all three must be changed together.
    QTest::newRow("moved") << "ckbPMove"
                           << "Patient has moved from the North service area and will be transferring "
                              "anticoagulation management to Tampa VA";
    QTest::newRow("violated")
        << "ckbPViol"
        << "Patient has not maintained conditions of Anticoagulation Treatment Agreement.  "
           "He/she has been notified that they have been discharged from this clinic, and "
           "will no longer receive warfarin from this facility.";
    // The date is the day given to OpenGroup, 2026-12-22, in short form. The line ends with a
    // blank after the colon, and the typed reason follows on a line of its own.
    QTest::newRow("discontinued")
        << "ckbPtDC"
        << "Anticoagulation discontinued on 12/22/26 by Dr. Smith for the following "
           "reason: ";
}

void TestDischargePanel::viewEditPutsTheReasonFirst() {
    QFETCH(QString, reason);
    QFETCH(QString, firstLine);
    OpenGroup g;
    QVERIFY(g.active);
    TDischargePanel *p = g.reasons;
    reasonBox(p, reason)->setChecked(true);
    if (reason == QLatin1String("ckbPMove"))
        QTest::keyClicks(p->edtPMove, QStringLiteral("Tampa VA"));
    if (reason == QLatin1String("ckbPtDC")) {
        QTest::keyClicks(p->edtPDC, QStringLiteral("Dr. Smith"));
        QTest::keyClicks(p->memDC, QStringLiteral("falls"));
    }
    // No answer is prepared, and the list must still be empty after the click: a complete reason
    // is turned into a note without any question.
    MessageBoxResponder boxes;
    QTest::mouseClick(g.group.btnDC, Qt::LeftButton);
    QVERIFY(boxes.boxes().isEmpty());
    const QStringList lines = g.group.memDCnote->toPlainText().split(u'\n');
    // value() gives an empty string for a line that does not exist, so a note that is too short
    // fails the comparison instead of reading past the list.
    QCOMPARE(lines.value(0), firstLine);
    if (reason == QLatin1String("ckbPtDC"))
        QCOMPARE(lines.value(1), QStringLiteral("falls"));
    QCOMPARE(g.group.lblNBox->text(), QStringLiteral("Anticoag Discharge Note:"));
    QVERIFY(g.group.pnlNote->isVisible());
    QVERIFY(g.reasons->isHidden());
    QVERIFY(g.group.btnDCGClose->isHidden());
    QVERIFY(g.group.edtSigDC->isVisible());
    // The same button now leads back, so its caption tells which of the two states the group is
    // in.
    QCOMPARE(g.group.btnDC->text(), QStringLiteral("&Cancel"));
    QVERIFY(g.group.btnDCsign->isEnabled());
    QVERIFY(g.group.DischargeTextGenerated());
    // The user can go on writing at once. This check is one that needs the active window ensured
    // by OpenGroup.
    QVERIFY(g.group.memDCnote->hasFocus());
    if (reason == QLatin1String("ckbPMove"))
        saveScreenshot(&g.group, QStringLiteral("discharge_note"));
}

void TestDischargePanel::viewEditRefusesWhatIsMissing_data() {
    QTest::addColumn<QString>("reason"); // empty: none ticked
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::newRow("nothing ticked") << ""
                                    << "Must check one of the options."
                                    << "Information Required";
    QTest::newRow("moved, no destination")
        << "ckbPMove"
        << "Please indicate where anticoagulation management will be transferred to."
        << "Destination Needed";
    QTest::newRow("discontinued, nothing given") << "ckbPtDC"
                                                 << "Please add required information"
                                                 << "Required Information Needed";
}

void TestDischargePanel::viewEditRefusesWhatIsMissing() {
    QFETCH(QString, reason);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    OpenGroup g;
    QVERIFY(g.active);
    // The first row has an empty name and ticks nothing; looking up a box for it would give null.
    if (!reason.isEmpty())
        reasonBox(g.reasons, reason)->setChecked(true);
    MessageBoxResponder boxes;
    // The answer has to be ready before the click, because the box opens while the click is still
    // being handled.
    boxes.answer(MessageButton::Ok, message);
    QTest::mouseClick(g.group.btnDC, Qt::LeftButton);
    // If no box came up, value(0) gives an empty one and the caption differs, so the test fails
    // cleanly.
    QCOMPARE(boxes.boxes().value(0).caption, caption);
    QVERIFY(boxes.allAnswersUsed());
    // A refusal must leave the group as it was: no text generated, the note and the signature
    // field still hidden, and both buttons with their first captions.
    QVERIFY(g.group.memDCnote->toPlainText().isEmpty());
    QVERIFY(g.group.pnlNote->isHidden());
    QVERIFY(g.group.edtSigDC->isHidden());
    QVERIFY(!g.group.DischargeTextGenerated());
    QCOMPARE(g.group.btnDC->text(), QStringLiteral("&View/Edit"));
    QCOMPARE(g.group.btnDCsign->text(), QStringLiteral("&Sign Note"));
    // For a missing destination the focus goes to the field to be filled in.
    if (reason == QLatin1String("ckbPMove"))
        QVERIFY(g.reasons->edtPMove->hasFocus());
}

void TestDischargePanel::otherNeedsAWrittenReason() {
    OpenGroup g;
    QVERIFY(g.active);
    g.reasons->ckbOther->setChecked(true);
    QVERIFY(!g.group.btnDCsign->isEnabled());
    MessageBoxResponder boxes;
    // Unlike the refusals above, this message does not stop the step: the note still opens with
    // its first words, as the reason can only be written there.
    boxes.answer(MessageButton::Ok, QStringLiteral("Please add discharge reason to note."));
    QTest::mouseClick(g.group.btnDC, Qt::LeftButton);
    QVERIFY(boxes.allAnswersUsed());
    QCOMPARE(g.group.memDCnote->toPlainText().split(u'\n').value(0),
             QStringLiteral("Patient discharged from Anticoagulation Clinic for the following reason(s): "));
    // The opening words alone are no reason, and Enter in the signature field cannot file them.
    QVERIFY(!g.group.btnDCsign->isEnabled());
    // Counts the requests to file the note, so Enter can be tested apart from the state of the
    // button.
    QSignalSpy submit(&g.group, &TNoteEditorGroup::submitRequested);
    QTest::keyClicks(g.group.edtSigDC, QStringLiteral("CODE1"));
    QTest::keyClick(g.group.edtSigDC, Qt::Key_Return);
    QCOMPARE(submit.count(), 0);
    // The typed words have to follow the generated opening, so the cursor is first moved behind
    // it.
    g.group.memDCnote->moveCursor(QTextCursor::End);
    // This sentence has 21 characters, the number of backspaces sent below. If it is changed, the
    // loop has to change with it, or part of the reason remains or part of the opening is deleted.
    QTest::keyClicks(g.group.memDCnote, QStringLiteral("Moved in with family."));
    QVERIFY(g.group.btnDCsign->isEnabled());
    // The signature typed earlier is still in the field, so the reason added to the note is all
    // that makes Enter work this time.
    QTest::keyClick(g.group.edtSigDC, Qt::Key_Return);
    QCOMPARE(submit.count(), 1);
    // Rubbing the reason out again takes the button back.
    for (int i = 0; i < 21; ++i)
        QTest::keyClick(g.group.memDCnote, Qt::Key_Backspace);
    // The button follows each edit of the note in both directions: with only the opening left, it
    // is off again.
    QVERIFY(!g.group.btnDCsign->isEnabled());
}

void TestDischargePanel::closingPutsEverythingBack() {
    OpenGroup g;
    QVERIFY(g.active);
    QSignalSpy close(&g.group, &TNoteEditorGroup::closeRequested);
    g.reasons->ckbPViol->setChecked(true);
    // The "X" only asks for closing; putting the group back is left to its owner, whose part the
    // test takes with Reset() below.
    QTest::mouseClick(g.group.btnDCGClose, Qt::LeftButton);
    QCOMPARE(close.count(), 1);
    // What the window does on "X": the group is put back to its closed state.
    g.group.Reset();
    QVERIFY(g.group.isHidden());
    QVERIFY(!g.reasons->ckbPViol->isChecked());
    QVERIFY(!g.group.DischargeTextGenerated());
    QCOMPARE(g.group.btnDCsign->text(), QStringLiteral("&Sign Note"));
    // An intake or interim note opened next shows no reasons.
    g.group.ShowForSubmitting(QStringLiteral("Interim Progress Note"),
                              QStringLiteral("Anticoagulation Clinic Note:"));
    QVERIFY(g.reasons->isHidden());
    QVERIFY(g.group.btnDCGClose->isHidden());
    QVERIFY(g.group.pnlNote->isVisible());
}

// Supplies main() with a QApplication and runs the slots. The class is declared in a source file,
// so its moc output has to be included after this line.
QTEST_MAIN(TestDischargePanel)
#include "tst_dischargepanel.moc"
