// Discharging a patient from the clinic against a live anticoag-server: the reasons opened from the
// "Exit" page, the note filed after "Confirm Discharge", the patient inactive on every page and,
// once the profile is saved, at the next start; and "d/c from clinic" taken back by hand.
#include "Clock.h"
#include "DemoChartServer.h"
#include "DischargePanel.h"
#include "ExitPage.h"
#include "LetterBoxes.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "NoteEditorGroup.h"
#include "PatientBanner.h"
#include "PreferencesPage.h"
#include "QXCtrls.h"
#include "QXNet.h"
#include "RecordCalls.h"
#include "Screenshot.h"
#include "Trpcb.h"
#include "WorkstationFormats.h"
#include "fAnticoagulator.h"
#include "fCosign.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// This user's signature code is PROVSIG1, and a note signed with it asks for no cosigner, unlike
// the nurse's below.
const QString provider = QStringLiteral("DEMOPROV1;PROVIDER#1");
const QString confirmDischarge = QStringLiteral(
    "Sending a Discharge note will also inactivate patient from anticoagulation clinic.  Send Note?");
const QString saveQuestion = QStringLiteral(
    "This will update heading information in the file and exit the program. No flow sheet entry will be "
    "made. OK?");

} // namespace

// Each test starts from the demo data as first made and works the window through its controls.
// Results are checked on up to three sides: what the controls show, what the window holds (NoteIEN
// is filled only once a note is filed), and what the server lists from its database. Answers to
// message boxes are queued before the click that raises them, because the boxes open while that
// click is being handled.
class TestDischarge : public QObject {
    Q_OBJECT
    DemoChartServer server;

    bool start(TfrmAnticoagulate &w, const QString &patient = QStringLiteral("1005"),
               const QString &codes = provider) {
        return server.startWindow(w, patient, codes);
    }
    // The patient's notes as a site reads them.
    QString notes(const QString &patient = QStringLiteral("1005")) {
        // Read from the database by the server program's own command, so a note counts only if it
        // was stored, whatever the window believes.
        server.run({"notes", "--db", server.databasePath(), "--patient", patient});
        return server.lastOutput;
    }
    // "Pt moved from service area" chosen, turned into the note and signed, up to the last click.
    static void writeMovedNote(TfrmAnticoagulate &w) {
        w.ShowPage(w.ExitPage);
        QTest::mouseClick(w.ExitPage->btnDCstart, Qt::LeftButton);
        TNoteEditorGroup *editor = w.ExitPage->gbxDC;
        editor->pnlDCTop->ckbPMove->setChecked(true);
        QTest::keyClicks(editor->pnlDCTop->edtPMove, QStringLiteral("Tampa VA"));
        // The first click turns the chosen reasons into the note's text. After it the same button
        // reads "&Cancel", and another click would throw the note away.
        QTest::mouseClick(editor->btnDC, Qt::LeftButton);
        // Only placed in the field, since Enter there would submit. Tests that need another
        // signature overwrite it before the last click.
        editor->edtSigDC->setText(QStringLiteral("PROVSIG1"));
        QTest::mouseClick(editor->btnDCsign, Qt::LeftButton);
        // The note is now one click from being submitted, and the caller must queue the answer to
        // the discharge question before making it. A mismatch here marks the test as failed but
        // returns only from this helper.
        QCOMPARE(editor->btnDCsign->text(), QStringLiteral("&Submit Note"));
    }

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        // The copy is made once and each test restores it. If this fails, Qt Test runs none of the
        // tests.
        QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
    }
    void init() { QVERIFY2(server.restorePristineCopy(), qPrintable(server.error())); }
    // Runs after a failed test too. The shared broker outlives the windows, and the next init
    // stops the server it was connected to, so the session and its codes must not be carried over.
    void cleanup() { DemoChartServer::signOff(); }

    void theReasonsOpenBesideTheVisit() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        // The window must be on the screen for the checks below: isVisible() is false for a
        // control whose window is not shown, whereas isHidden() tells only whether the control
        // itself was hidden.
        w.show();
        w.ShowPage(w.ExitPage);
        QTest::mouseClick(w.ExitPage->btnDCstart, Qt::LeftButton);
        TNoteEditorGroup *editor = w.ExitPage->gbxDC;
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->title(), "D/C from " + w.Params.ClinicName + " Anticoagulation Clinic note");
        QCOMPARE(w.NoteTitle, QStringLiteral("ANTICOAGULATION DISCHARGE NOTE"));
        // Only the letters and notes make room; the visit's draw and closing buttons stay.
        QVERIFY(w.ExitPage->pnlNotes->isHidden());
        QVERIFY(w.ExitPage->Letters->isHidden());
        QVERIFY(w.ExitPage->gbxReturn->isVisible());
        QVERIFY(w.ExitPage->btnComplete->isVisible());
        QCOMPARE(editor->pnlDCTop->dtpDC->date(), Clock::today());
        saveScreenshot(&w, QStringLiteral("discharge_panel"));

        // "X" gives the page back as it was, with nothing sent.
        const int calls = LoggedCallCount();
        // A reason is ticked first so that closing has something to clear; the tick must be gone
        // afterwards, or it would slip into a later discharge note.
        editor->pnlDCTop->ckbPViol->setChecked(true);
        QTest::mouseClick(editor->btnDCGClose, Qt::LeftButton);
        QVERIFY(editor->isHidden());
        QVERIFY(w.ExitPage->pnlNotes->isVisible());
        QVERIFY(!editor->pnlDCTop->ckbPViol->isChecked());
        // An unchanged count shows that neither the tick nor the closing made a logged call to the
        // server.
        QCOMPARE(LoggedCallCount(), calls);
        QVERIFY(boxes.boxes().isEmpty());
    }

    void aDischargeNeedsAnIndication() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        w.show();
        // The demo patient has an indication, so it is taken away to reach the refusal.
        w.PreferencesPage->edtICD9->clear();
        w.ShowPage(w.ExitPage);
        boxes.answer(MessageButton::Ok,
                     QStringLiteral("Please choose a valid ICD-10-CM indication before proceeding"));
        QTest::mouseClick(w.ExitPage->btnDCstart, Qt::LeftButton);
        QVERIFY(boxes.allAnswersUsed());
        // value(0) gives an empty box when none was shown, so the comparison fails instead of
        // reading past the end of the list.
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Incomplete Encounter Information"));
        QVERIFY(w.ExitPage->gbxDC->isHidden());
        // The user is taken to the page where the indication is to be filled in.
        QCOMPARE(w.pcMain->currentWidget(), w.PreferencesPage);
    }

    // The whole way: the note filed, the patient inactive on the screen, "&Save/Exit", and the
    // next start shows an inactive patient.
    void movedPatientIsInactiveAtTheNextStart() {
        const QString today = WorkstationFormats::shortDate(Clock::today());
        {
            // The inner block destroys the first window and its responder before the second start,
            // so what the second window shows has to come from the server.
            MessageBoxResponder boxes;
            TfrmAnticoagulate w;
            QVERIFY(start(w));
            w.show();
            writeMovedNote(w);
            saveScreenshot(&w, QStringLiteral("discharge_note"));
            boxes.answer(MessageButton::Yes, confirmDischarge);
            QTest::mouseClick(w.ExitPage->gbxDC->btnDCsign, Qt::LeftButton);
            QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Confirm Discharge"));
            QVERIFY(!w.NoteIEN.isEmpty());
            // The note is stored at this point but still unsigned, although the signature code was
            // given. It is signed when the exit below files it, and the listing is read again
            // after that.
            QVERIFY2(notes().contains("ANTICOAGULATION DISCHARGE NOTE  unsigned"), qPrintable(notes()));
            QVERIFY(notes().contains("| Patient has moved from the " + w.Params.ClinicName +
                                     " service area and will be transferring anticoagulation management to "
                                     "Tampa VA"));

            // Inactive on every page that shows it.
            TPreferencesPage &page = *w.PreferencesPage;
            // The test never ticks this box itself; the filed note does, and the stop date and
            // complexity follow from it.
            QVERIFY(page.ckbDC->isChecked());
            QCOMPARE(page.edtStopDate->text(), today);
            QVERIFY(page.edtStopDate->isEnabled());
            QVERIFY(!page.edtDuration->isEnabled());
            QVERIFY(!page.rbStandard->isChecked() && !page.rbComplex->isChecked());
            QVERIFY(!page.rbStandard->isEnabled() && !page.rbComplex->isEnabled());
            QCOMPARE(w.Banner->lblComplex->text(), QStringLiteral("Inactive Patient"));
            QVERIFY(w.Banner->lblComplex->isVisible());
            QVERIFY(w.ExitPage->gbxDC->isHidden());
            // An inactive patient has no next draw, so the visit's return box goes, and with it
            // the chance to order tests or start a second discharge.
            QVERIFY(w.ExitPage->gbxReturn->isHidden());
            QVERIFY(!w.ExitPage->ckbINROrder->isChecked() && !w.ExitPage->ckbINROrder->isEnabled());
            QVERIFY(!w.ExitPage->ckbCBC->isEnabled());
            QVERIFY(!w.ExitPage->btnDCstart->isEnabled());
            QVERIFY(!w.ExitPage->btnInterimNote->isEnabled());

            // The exit takes the patient off the north clinic's team list without a word.
            boxes.answer(MessageButton::Yes, saveQuestion);
            // Asked after the save question, because the discharge note from above is still
            // waiting to be filed.
            boxes.answer(MessageButton::Yes,
                         QStringLiteral("You have a progress note, do you want to file it?"));
            w.ShowPage(w.PreferencesPage);
            QTest::mouseClick(page.btnSExit, Qt::LeftButton);
            QVERIFY(boxes.allAnswersUsed());
            QVERIFY(!w.isVisible());
        }
        // The same note that was listed as unsigned before the exit.
        QVERIFY2(notes().contains("ANTICOAGULATION DISCHARGE NOTE  signed"), qPrintable(notes()));

        MessageBoxResponder boxes;
        TfrmAnticoagulate again;
        QVERIFY(start(again));
        again.show();
        QCOMPARE(again.Banner->lblComplex->text(), QStringLiteral("Inactive Patient"));
        QVERIFY(again.Banner->lblComplex->isVisible());
        TPreferencesPage &page = *again.PreferencesPage;
        QVERIFY(page.ckbDC->isChecked());
        QVERIFY(!page.rbStandard->isChecked() && !page.rbComplex->isChecked());
        // The day of the discharge, not the day the chart was opened again.
        QCOMPARE(page.edtStopDate->text(), today);
        QVERIFY(again.ExitPage->gbxReturn->isHidden());
    }

    void answeringNoLeavesThePatientActive() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        w.show();
        writeMovedNote(w);
        // Taken before the click, so the comparison below shows that answering No neither loses
        // the text nor adds to it.
        const QString text = w.ExitPage->gbxDC->memDCnote->toPlainText();
        boxes.answer(MessageButton::No, confirmDischarge);
        QTest::mouseClick(w.ExitPage->gbxDC->btnDCsign, Qt::LeftButton);
        QVERIFY(boxes.allAnswersUsed());
        // The question comes before anything is filed: there is no note number, and the server has
        // no note for the patient either.
        QVERIFY(w.NoteIEN.isEmpty());
        QVERIFY2(notes().contains("Patient 1005 has no progress notes"), qPrintable(notes()));
        QVERIFY(!w.PreferencesPage->ckbDC->isChecked());
        QVERIFY(w.Banner->lblComplex->isHidden());
        QVERIFY(w.ExitPage->gbxDC->isVisible());
        QCOMPARE(w.ExitPage->gbxDC->memDCnote->toPlainText(), text);
        QVERIFY(w.ExitPage->btnDCstart->isEnabled());
    }

    // Enter in the signature field submits; when the submission stops short the note stays open
    // with its text once, and "&Cancel" still discards it.
    void aStoppedSubmissionLeavesTheNoteToDiscard_data() {
        // One row is one way to stop: the code in the signature field, the button pressed, and the
        // box it answers. Only one answer is queued, so the submission has to end at that box. A
        // wrong or empty code is therefore caught before the discharge question is asked.
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::newRow("no to the discharge")
            << QStringLiteral("PROVSIG1") << int(MessageButton::No) << confirmDischarge;
        QTest::newRow("wrong code") << QStringLiteral("NOTMYCODE") << int(MessageButton::Ok)
                                    << QStringLiteral("Please retype your signature code");
        QTest::newRow("no to unsigned")
            << QString() << int(MessageButton::No)
            << QStringLiteral("Would you like to save your note without signing?");
    }
    void aStoppedSubmissionLeavesTheNoteToDiscard() {
        QFETCH(QString, code);
        QFETCH(int, answer);
        QFETCH(QString, question);
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        w.show();
        writeMovedNote(w);
        TNoteEditorGroup *editor = w.ExitPage->gbxDC;
        const QString text = editor->memDCnote->toPlainText();
        // Replaces the valid code that writeMovedNote() left in the field; in the last row it
        // empties it.
        editor->edtSigDC->setText(code);
        boxes.answer(answer, question);
        QTest::keyClick(editor->edtSigDC, Qt::Key_Return);
        QVERIFY(boxes.allAnswersUsed());
        QVERIFY(w.NoteIEN.isEmpty());
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->memDCnote->toPlainText(), text);
        QCOMPARE(editor->btnDC->text(), QStringLiteral("&Cancel"));
        // No answer is queued for this click: the note is discarded without a question, its
        // reasons are cleared, and a new discharge can be started.
        QTest::mouseClick(editor->btnDC, Qt::LeftButton);
        QVERIFY(editor->memDCnote->toPlainText().isEmpty());
        QVERIFY(editor->isHidden());
        QVERIFY(!editor->pnlDCTop->ckbPMove->isChecked());
        QVERIFY(w.ExitPage->btnDCstart->isEnabled());
        QVERIFY2(notes().contains("Patient 1005 has no progress notes"), qPrintable(notes()));
    }

    // A nurse's discharge note needs a cosigner; cancelling that choice deletes the note, and the
    // patient stays in the clinic.
    void aDischargeNoteCancelledAtItsCosignerDischargesNobody() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, QStringLiteral("1005"), QStringLiteral("DEMONURSE1;NURSE#1")));
        w.show();
        writeMovedNote(w);
        // The nurse's own code takes the place of the provider's, which writeMovedNote() had
        // entered.
        w.ExitPage->gbxDC->edtSigDC->setText(QStringLiteral("NURSESIG2"));
        boxes.answer(MessageButton::Yes, confirmDischarge);
        // Set up before the click, because the cosigner dialog opens and waits inside it. It comes
        // after the discharge question, when the note already exists on the server.
        answerModal<TfrmCosign>(
            [](TfrmCosign *dialog) { QTest::mouseClick(dialog->butXCoSign, Qt::LeftButton); });
        QTest::mouseClick(w.ExitPage->gbxDC->btnDCsign, Qt::LeftButton);
        QVERIFY(boxes.allAnswersUsed());
        QVERIFY(w.NoteIEN.isEmpty());
        // The listing still names the note, marked as deleted. Had it never been filed, the
        // listing would say that the patient has no progress notes, as in the tests above.
        QVERIFY2(notes().contains("deleted"), qPrintable(notes()));
        QVERIFY(!w.PreferencesPage->ckbDC->isChecked());
        QVERIFY(w.Banner->lblComplex->isHidden());
        QVERIFY(!w.ExitPage->gbxReturn->isHidden());
    }

    // A note the server refused is filed at the next try where the visit has settled by then.
    void aRefusedNoteIsPlacedByTheVisitTypeOfTheNextTry() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        w.show();
        // The first try is made as an office visit, so the later change to a phone visit can be
        // told apart.
        w.ExitPage->rbSubsequentOffice->setChecked(true);
        writeMovedNote(w);
        // The chart's lock is given up (as the Utilities page can), so the server refuses the note.
        ReleaseRecordLock(w.Session.PatientIEN);
        boxes.answer(MessageButton::Yes, confirmDischarge);
        // Given without a text: this box carries the refusal, and its caption is checked below
        // instead.
        boxes.answer(MessageButton::Ok);
        QTest::mouseClick(w.ExitPage->gbxDC->btnDCsign, Qt::LeftButton);
        // Box 0 is the discharge question, so the refusal is box 1.
        QCOMPARE(boxes.boxes().value(1).caption, QStringLiteral("Note Not Created"));
        QVERIFY(w.NoteIEN.isEmpty());

        // With the lock held again the server accepts the note. Its text and signature are still
        // in the editor from the first try, so one more click is enough.
        QVERIFY(TakeRecordLock(w.Session.PatientIEN, w.Session.ProviderIEN).held);
        w.ExitPage->rbPhoneSimple->setChecked(true);
        boxes.answer(MessageButton::Yes, confirmDischarge);
        QTest::mouseClick(w.ExitPage->gbxDC->btnDCsign, Qt::LeftButton);
        QVERIFY(boxes.allAnswersUsed());
        QVERIFY(!w.NoteIEN.isEmpty());
        // Both values belong to the phone visit. A location settled at the refused try and then
        // kept would still be that of the office visit.
        QCOMPARE(w.EncounterLocation, w.Params.PhoneLocation);
        QCOMPARE(w.Session.EncounterType, QStringLiteral("T"));
    }

    // Violated needs no input: signing from the reasons builds the note's text on the way.
    void signingFromTheReasonsBuildsTheText() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        w.show();
        w.ShowPage(w.ExitPage);
        QTest::mouseClick(w.ExitPage->btnDCstart, Qt::LeftButton);
        TNoteEditorGroup *editor = w.ExitPage->gbxDC;
        editor->pnlDCTop->ckbPViol->setChecked(true);
        // With no text built yet, this click makes the text and shows the signature field instead
        // of submitting. The second click below submits.
        QTest::mouseClick(editor->btnDCsign, Qt::LeftButton);
        QVERIFY(editor->edtSigDC->isVisible());
        editor->edtSigDC->setText(QStringLiteral("PROVSIG1"));
        boxes.answer(MessageButton::Yes, confirmDischarge);
        QTest::mouseClick(editor->btnDCsign, Qt::LeftButton);
        QVERIFY(!w.NoteIEN.isEmpty());
        QVERIFY2(notes().contains(
                     "| Patient has not maintained conditions of Anticoagulation Treatment Agreement."),
                 qPrintable(notes()));
        QVERIFY(w.PreferencesPage->ckbDC->isChecked());
    }

    // "d/c from clinic" taken back: the visit's draw returns, as booked or today for a patient
    // who had none, with the orders the clinic offers.
    void untickingBringsTheVisitBack_data() {
        // booked tells whether the patient's stored profile has a next draw, which decides the
        // date expected after the untick.
        QTest::addColumn<QString>("patient");
        QTest::addColumn<bool>("booked");
        QTest::newRow("a draw was booked") << "1005" << true;
        QTest::newRow("a new patient, none booked") << "1003" << false;
    }
    void untickingBringsTheVisitBack() {
        QFETCH(QString, patient);
        QFETCH(bool, booked);
        MessageBoxResponder boxes;
        // Queued before the window starts, because the question about a patient new to the clinic
        // comes up during the start.
        if (!booked)
            boxes.answer(MessageButton::Yes); // add the patient to the clinic
        TfrmAnticoagulate w;
        QVERIFY(start(w, patient));
        w.show();
        const std::optional<QDate> stored = w.Profile.NextDrawDate();
        // Checks that the demo data fits the row, and makes sure that the stored date is read
        // further down only when there is one.
        QCOMPARE(stored.has_value(), booked);
        TPreferencesPage &page = *w.PreferencesPage;
        page.ckbDC->setChecked(true);
        QVERIFY(w.ExitPage->gbxReturn->isHidden());
        // Moves the date away while the patient is inactive, so an untick that merely showed the
        // field again would be caught by the date check.
        w.ExitPage->dtpNextDraw->setDate(Clock::today().addDays(40));
        page.ckbDC->setChecked(false);

        QVERIFY(!w.ExitPage->gbxReturn->isHidden());
        QVERIFY(!w.ExitPage->dtpNextDraw->isHidden());
        // Patient 1005 gets the stored date back, not the one 40 days ahead; patient 1003 has none
        // stored and gets today.
        QCOMPARE(w.ExitPage->dtpNextDraw->date(), booked ? *stored : Clock::today());
        QVERIFY(page.rbStandard->isChecked() && page.rbStandard->isEnabled() && page.rbComplex->isEnabled());
        QVERIFY(page.edtStopDate->text().isEmpty() && !page.edtStopDate->isEnabled());
        QVERIFY(!page.lblStopDate->isEnabled());
        QVERIFY(page.edtDuration->isEnabled());
        // The text is set back from "Inactive Patient", but the label stays hidden because the
        // patient returns as standard.
        QCOMPARE(w.Banner->lblComplex->text(), QStringLiteral("Complex Patient"));
        QVERIFY(w.Banner->lblComplex->isHidden());
        // The demo clinics order both locally: INR is ticked again, CBC only offered.
        QVERIFY(w.ExitPage->ckbINROrder->isEnabled() && w.ExitPage->ckbINROrder->isChecked());
        QVERIFY(w.ExitPage->ckbCBC->isEnabled() && !w.ExitPage->ckbCBC->isChecked());
        QVERIFY(boxes.allAnswersUsed());
    }

    // Another clinic's orders are not offered to a patient being discharged.
    void aClinicChangeOrdersNothingForADischargedPatient() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, QStringLiteral("1001")));
        TPreferencesPage &page = *w.PreferencesPage;
        page.ckbDC->setChecked(true);
        // Down moves the clinic list to its next entry, which changes the clinic as a user would.
        // The window is never shown in this test, so its last check uses isHidden().
        QTest::keyClick(page.cbxSite->EditBox(), Qt::Key_Down);
        QCOMPARE(w.Params.ClinicName, QStringLiteral("ANTICOAGULATION NORTH"));
        // Makes sure that the new clinic does have an INR order to offer; otherwise the empty box
        // below would prove nothing about the discharge.
        QVERIFY(!w.Params.InrOrderItem.isEmpty());
        QVERIFY(!w.ExitPage->ckbINROrder->isChecked() && !w.ExitPage->ckbINROrder->isEnabled());
        QVERIFY(!w.ExitPage->ckbCBC->isEnabled());
        QVERIFY(w.ExitPage->gbxReturn->isHidden());
    }

    // A chart stored as "Inactive" opens with "d/c from clinic" ticked and the patient inactive.
    void aChartStoredInactiveOpensDischarged() {
        {
            MessageBoxResponder boxes;
            TfrmAnticoagulate w;
            QVERIFY(start(w));
            // What an older tool filed for a discharged patient.
            w.PreferencesPage->edtStopDate->setText(QStringLiteral("Inactive"));
            boxes.answer(MessageButton::Yes, saveQuestion);
            // Called directly, as the window is not on the screen. No note was written, so the
            // save question is the only one, where the exit after a discharge note asks two.
            w.btnSExitClick();
            QVERIFY(boxes.allAnswersUsed());
        }
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        w.show();
        QVERIFY(w.PreferencesPage->ckbDC->isChecked());
        QCOMPARE(w.Banner->lblComplex->text(), QStringLiteral("Inactive Patient"));
        QVERIFY(w.Banner->lblComplex->isVisible());
        QVERIFY(w.ExitPage->gbxReturn->isHidden());
        // The stored word holds no date, so the field is given the day the chart is opened, in
        // contrast to a discharge made here, which keeps its own day.
        QCOMPARE(w.PreferencesPage->edtStopDate->text(), WorkstationFormats::shortDate(Clock::today()));
    }
};

QTEST_MAIN(TestDischarge)
#include "tst_discharge.moc"
