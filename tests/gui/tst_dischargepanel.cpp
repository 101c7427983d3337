// The discharge reasons of the note group: one reason at a time with its own inputs, the sign
// button following them, "&View/Edit" turning the reason into the note's opening, and "X".
#include "Controls.h"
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

// The clinic's name returns in the group's title and in the opening of the "moved" note.
const QString clinic = QStringLiteral("North");

// The group opened on a discharge, its controls found as a screen reader finds them.
struct OpenGroup {
    // Members are initialised in the order they are declared, so the group has to stay first: the
    // lookups below search it.
    TNoteEditorGroup group;
    TDischargePanel *reasons = findControl<TDischargePanel>(group, "pnlDCTop");
    QPushButton *btnDCsign = findControl<QPushButton>(group, "btnDCsign");
    QPushButton *btnDC = findControl<QPushButton>(group, "btnDC");
    QWidget *pnlNote = findControl<QWidget>(group, "pnlNote");
    QLineEdit *edtSigDC = findControl<QLineEdit>(group, "edtSigDC");
    QPushButton *btnDCGClose = findControl<QPushButton>(group, "btnDCGClose");
    QPlainTextEdit *memDCnote = findControl<QPlainTextEdit>(group, "memDCnote");
    QLabel *lblNBox = findControl<QLabel>(group, "lblNBox");
    QDateEdit *dtpDC = findControl<QDateEdit>(group, "dtpDC");
    QLineEdit *edtPMove = findControl<QLineEdit>(group, "edtPMove");
    QLineEdit *edtPDC = findControl<QLineEdit>(group, "edtPDC");
    QPlainTextEdit *memDC = findControl<QPlainTextEdit>(group, "memDC");
    QCheckBox *ckbPMove = findControl<QCheckBox>(group, "ckbPMove");
    QCheckBox *ckbPViol = findControl<QCheckBox>(group, "ckbPViol");
    QCheckBox *ckbPtDC = findControl<QCheckBox>(group, "ckbPtDC");
    QCheckBox *ckbOther = findControl<QCheckBox>(group, "ckbOther");
    QLabel *lblDCFor = findControl<QLabel>(group, "lblDCFor");
    OpenGroup() {
        group.resize(520, 330);
        // A fixed day keeps the texts predictable: it is the date the picker starts with and reads
        // 12/22/26 in the note.
        group.ShowDischargePanel(clinic, QDate(2026, 12, 22));
        // The focus checks need the window active.
        group.activateWindow();
        // Gathers the window's activation and every lookup in one flag. A failed QVERIFY in here
        // would leave just the constructor, so each test checks the flag itself before it follows
        // a pointer.
        active = QTest::qWaitForWindowActive(&group) && reasons && btnDCsign && btnDC && pnlNote &&
                 edtSigDC && btnDCGClose && memDCnote && lblNBox && dtpDC && edtPMove && edtPDC && memDC &&
                 ckbPMove && ckbPViol && ckbPtDC && ckbOther && lblDCFor;
    }
    // This initialiser runs before the constructor's body, so it does not undo the result assigned
    // there.
    bool active = false;
};

// Lets the data rows name a reason by its object name. The result is null if no check box has that
// name.
QCheckBox *reasonBox(TDischargePanel *panel, const QString &name) {
    return panel->findChild<QCheckBox *>(name);
}

} // namespace

// Every test opens a group of its own, so ticked reasons and typed text do not pass from one test
// to the next.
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
    QVERIFY(!g.btnDCsign->isEnabled());
    QCOMPARE(g.btnDCsign->text(), QStringLiteral("&Sign Note"));
    QCOMPARE(g.btnDC->text(), QStringLiteral("&View/Edit"));
    // isHidden asks whether the widget itself is hidden, while isVisible also needs its parents on
    // show. The inputs for leaving the clinic stay in view but disabled, unlike the note panel.
    QVERIFY(g.pnlNote->isHidden());
    QVERIFY(g.edtSigDC->isHidden());
    QVERIFY(g.btnDCGClose->isVisible());
    QVERIFY(g.reasons->isVisible());
    QCOMPARE(g.dtpDC->date(), QDate(2026, 12, 22));
    // The casts give the list one element type; pointers to different widget classes would not be
    // deduced as one.
    for (QWidget *input : {static_cast<QWidget *>(g.edtPMove), static_cast<QWidget *>(g.edtPDC),
                           static_cast<QWidget *>(g.dtpDC)})
        QVERIFY2(!input->isEnabled(), qPrintable(input->objectName()));
    QVERIFY(g.memDC->isHidden());
    saveScreenshot(&g.group, QStringLiteral("discharge_reasons"));
}

void TestDischargePanel::reasonsExcludeOneAnotherAndTakeTheirInputsAlong() {
    OpenGroup g;
    QVERIFY(g.active);
    g.ckbPMove->setChecked(true);
    QVERIFY(g.edtPMove->isEnabled());
    QTest::keyClicks(g.edtPMove, QStringLiteral("Tampa VA"));
    // Ticking another reason must untick the first and also empty its input, or a destination no
    // longer meant could end up in the note.
    g.ckbPViol->setChecked(true);
    QVERIFY(!g.ckbPMove->isChecked());
    QVERIFY(g.edtPMove->text().isEmpty());
    QVERIFY(!g.edtPMove->isEnabled());
    g.ckbPtDC->setChecked(true);
    QVERIFY(!g.ckbPViol->isChecked());
    QTest::keyClicks(g.edtPDC, QStringLiteral("Dr. Smith"));
    QTest::keyClicks(g.memDC, QStringLiteral("falls"));
    // Goes back to the first reason, so the exclusion is tried in both directions and Reason has
    // to report the latest tick.
    g.ckbPMove->setChecked(true);
    QVERIFY(!g.ckbPtDC->isChecked());
    QVERIFY(g.edtPDC->text().isEmpty());
    QVERIFY(g.memDC->toPlainText().isEmpty());
    QCOMPARE(g.reasons->Reason(), EDischargeReason::Moved);
}

void TestDischargePanel::discontinuationShowsItsInputs() {
    OpenGroup g;
    QVERIFY(g.active);
    // The second round starts from what the first left behind, which shows that unticking restores
    // the panel completely.
    for (int round = 0; round < 2; ++round) {
        g.ckbPtDC->setChecked(true);
        QVERIFY(g.memDC->isVisible());
        QVERIFY(g.edtPDC->isEnabled() && g.dtpDC->isEnabled());
        // The "other" box gives way while the field for the reason is up, and returns when the box
        // is unticked.
        QVERIFY(g.ckbOther->isHidden());
        // The colon is added once, however often the box is ticked.
        QCOMPARE(g.lblDCFor->text(), QStringLiteral("for (specify):"));
        QTest::keyClicks(g.memDC, QStringLiteral("falls"));
        g.ckbPtDC->setChecked(false);
        QVERIFY(g.memDC->isHidden());
        QVERIFY(g.memDC->toPlainText().isEmpty());
        QVERIFY(!g.edtPDC->isEnabled());
        QVERIFY(g.ckbOther->isVisible());
        QVERIFY(!g.btnDCsign->isEnabled());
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
    // Three blanks count as nothing typed, so the button stays disabled just as in the empty row.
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
    // The person is a single blank here, so this row also shows that blanks do not pass for a
    // name.
    QTest::newRow("discontinued, reason only") << "ckbPtDC"
                                               << ""
                                               << " "
                                               << "falls" << false;
    // This tick never enables the button by itself, as the reason has to be written in the note;
    // otherNeedsAWrittenReason follows that path.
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
    reasonBox(g.reasons, reason)->setChecked(true);
    // All three fields are typed into whatever the reason. A row leaves the fields its reason does
    // not use empty, and typing an empty text sends no keys.
    QTest::keyClicks(g.edtPMove, destination);
    QTest::keyClicks(g.edtPDC, person);
    QTest::keyClicks(g.memDC, reasonText);
    QCOMPARE(g.btnDCsign->isEnabled(), enabled);
    // Unticking the reason always takes the button away.
    reasonBox(g.reasons, reason)->setChecked(false);
    QVERIFY(!g.btnDCsign->isEnabled());
}

void TestDischargePanel::viewEditPutsTheReasonFirst_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("firstLine");
    // Put together from the clinic "North" and the destination "Tampa VA" typed in the test.
    QTest::newRow("moved") << "ckbPMove"
                           << "Patient has moved from the North service area and will be transferring "
                              "anticoagulation management to Tampa VA";
    QTest::newRow("violated")
        << "ckbPViol"
        << "Patient has not maintained conditions of Anticoagulation Treatment Agreement.  "
           "He/she has been notified that they have been discharged from this clinic, and "
           "will no longer receive warfarin from this facility.";
    // The date is the one the group was opened with. The line ends after "reason: ", since the
    // typed reason goes on a line of its own.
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
    reasonBox(g.reasons, reason)->setChecked(true);
    if (reason == QLatin1String("ckbPMove"))
        QTest::keyClicks(g.edtPMove, QStringLiteral("Tampa VA"));
    if (reason == QLatin1String("ckbPtDC")) {
        QTest::keyClicks(g.edtPDC, QStringLiteral("Dr. Smith"));
        QTest::keyClicks(g.memDC, QStringLiteral("falls"));
    }
    MessageBoxResponder boxes;
    QTest::mouseClick(g.btnDC, Qt::LeftButton);
    // No answer was prepared because none should be needed: with its inputs filled in, a reason
    // opens the note without any message.
    QVERIFY(boxes.boxes().isEmpty());
    const QStringList lines = g.memDCnote->toPlainText().split(u'\n');
    QCOMPARE(lines.value(0), firstLine);
    if (reason == QLatin1String("ckbPtDC"))
        QCOMPARE(lines.value(1), QStringLiteral("falls"));
    QCOMPARE(g.lblNBox->text(), QStringLiteral("Anticoag Discharge Note:"));
    QVERIFY(g.pnlNote->isVisible());
    // The reasons and the note take turns: once the text exists, the panel and its "X" are gone,
    // the signature field appears, and the same button now offers to cancel.
    QVERIFY(g.reasons->isHidden());
    QVERIFY(g.btnDCGClose->isHidden());
    QVERIFY(g.edtSigDC->isVisible());
    QCOMPARE(g.btnDC->text(), QStringLiteral("&Cancel"));
    QVERIFY(g.btnDCsign->isEnabled());
    QVERIFY(g.group.DischargeTextGenerated());
    QVERIFY(g.memDCnote->hasFocus());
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
    if (!reason.isEmpty())
        reasonBox(g.reasons, reason)->setChecked(true);
    MessageBoxResponder boxes;
    // The answer is registered before the click, because the message box holds up the click until
    // it is answered. allAnswersUsed then proves that a box with this text came up.
    boxes.answer(MessageButton::Ok, message);
    QTest::mouseClick(g.btnDC, Qt::LeftButton);
    QCOMPARE(boxes.boxes().value(0).caption, caption);
    QVERIFY(boxes.allAnswersUsed());
    // A refusal must leave the group as it was: no text, no note panel, no signature field, and
    // both buttons with their first captions.
    QVERIFY(g.memDCnote->toPlainText().isEmpty());
    QVERIFY(g.pnlNote->isHidden());
    QVERIFY(g.edtSigDC->isHidden());
    QVERIFY(!g.group.DischargeTextGenerated());
    QCOMPARE(g.btnDC->text(), QStringLiteral("&View/Edit"));
    QCOMPARE(g.btnDCsign->text(), QStringLiteral("&Sign Note"));
    // The focus goes to the field that has to be filled in.
    if (reason == QLatin1String("ckbPMove"))
        QVERIFY(g.edtPMove->hasFocus());
}

void TestDischargePanel::otherNeedsAWrittenReason() {
    OpenGroup g;
    QVERIFY(g.active);
    g.ckbOther->setChecked(true);
    QVERIFY(!g.btnDCsign->isEnabled());
    MessageBoxResponder boxes;
    // Unlike the refusals, this message does not stop the step: the note opens afterwards with its
    // first line in place.
    boxes.answer(MessageButton::Ok, QStringLiteral("Please add discharge reason to note."));
    QTest::mouseClick(g.btnDC, Qt::LeftButton);
    QVERIFY(boxes.allAnswersUsed());
    QCOMPARE(g.memDCnote->toPlainText().split(u'\n').value(0),
             QStringLiteral("Patient discharged from Anticoagulation Clinic for the following reason(s): "));
    // The opening words alone are no reason, and Enter in the signature field cannot file them.
    QVERIFY(!g.btnDCsign->isEnabled());
    QSignalSpy submit(&g.group, &TNoteEditorGroup::submitRequested);
    QTest::keyClicks(g.edtSigDC, QStringLiteral("CODE1"));
    QTest::keyClick(g.edtSigDC, Qt::Key_Return);
    QCOMPARE(submit.count(), 0);
    // The cursor goes to the end so that the reason follows the opening words; text typed in front
    // of them would change the opening itself.
    g.memDCnote->moveCursor(QTextCursor::End);
    QTest::keyClicks(g.memDCnote, QStringLiteral("Moved in with family."));
    QVERIFY(g.btnDCsign->isEnabled());
    // The signature typed earlier is still in the field, so Enter alone submits. The count of 1
    // also confirms that the earlier Enter was not held back and sent late.
    QTest::keyClick(g.edtSigDC, Qt::Key_Return);
    QCOMPARE(submit.count(), 1);
    // Rubbing the reason out again takes the button back.
    for (int i = 0; i < 21; ++i)
        QTest::keyClick(g.memDCnote, Qt::Key_Backspace);
    // "Moved in with family." has 21 characters, so 21 backspaces leave just the opening words,
    // which do not count as a reason.
    QVERIFY(!g.btnDCsign->isEnabled());
}

void TestDischargePanel::closingPutsEverythingBack() {
    OpenGroup g;
    QVERIFY(g.active);
    QSignalSpy close(&g.group, &TNoteEditorGroup::closeRequested);
    g.ckbPViol->setChecked(true);
    // The click merely emits closeRequested; putting the group back is left to whoever receives
    // it, which is why the test calls Reset itself.
    QTest::mouseClick(g.btnDCGClose, Qt::LeftButton);
    QCOMPARE(close.count(), 1);
    // What the window does on "X": the group is put back to its closed state.
    g.group.Reset();
    QVERIFY(g.group.isHidden());
    QVERIFY(!g.ckbPViol->isChecked());
    QVERIFY(!g.group.DischargeTextGenerated());
    QCOMPARE(g.btnDCsign->text(), QStringLiteral("&Sign Note"));
    // An intake or interim note opened next shows no reasons.
    g.group.ShowForSubmitting(QStringLiteral("Interim Progress Note"),
                              QStringLiteral("Anticoagulation Clinic Note:"));
    // The group is shared by several kinds of note, so the reasons and their "X" must not carry
    // over from the discharge.
    QVERIFY(g.reasons->isHidden());
    QVERIFY(g.btnDCGClose->isHidden());
    QVERIFY(g.pnlNote->isVisible());
}

QTEST_MAIN(TestDischargePanel)
#include "tst_dischargepanel.moc"
