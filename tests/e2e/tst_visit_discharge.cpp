// Discharging a patient from the clinic against a live anticoag-server: the reasons opened from the
// "Exit" control<QWidget>(w, QStringLiteral("tsUp")), the note filed after "Confirm Discharge", the patient
// inactive on every control<QWidget>(w, QStringLiteral("tsUp")) and, once the profile is saved, at the next
// start; and "d/c from clinic" taken back by hand.
#include "Clock.h"
#include "Controls.h"
#include "DemoChartServer.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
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

// Drives the clinic's main window as a clinician would and checks each step twice: on the
// controls, and in the rows and printed notes of the server's database. A test registers its
// message box answers, opens a chart with start(), brings the discharge note to its last click
// (mostly through writeMovedNote()), submits it, and reads the outcome back with liveNotes() and
// notes(). The server object is shared by the tests, so init() puts its database back before each
// one and cleanup() signs off after it. Answers have to be registered before the click that raises
// their box.
const QString provider = QStringLiteral("DEMOPROV1;PROVIDER#1");
// Asked when a signed discharge note is submitted. Yes goes on to file the note; No stops before
// anything is created, so the patient has no note at all afterwards, not even a deleted one.
const QString confirmDischarge = QStringLiteral(
    "Sending a Discharge note will also inactivate patient from anticoagulation clinic.  Send Note?");
// Asked by btnSExit, the way out that stores the profile without a visit. Both tests that reopen a
// chart leave through it, because the second window can only show what was stored here.
const QString saveQuestion = QStringLiteral(
    "This will update heading information in the file and exit the program. No flow sheet entry will be "
    "made. OK?");

} // namespace

// Qt Test runs the private slots as tests and pairs each slot ending in _data with the slot of the
// same name. The helpers above them stay outside the slots section, otherwise they would be run as
// tests too. No test may rely on what another one stored.
class TestDischarge : public QObject {
    Q_OBJECT
    DemoChartServer server;

    // Signs on and opens the chart but leaves show() to the caller. Tests that use simulated mouse
    // clicks or isVisible() have to show the window themselves, since a child of an unshown window
    // is never visible.
    bool start(TfrmAnticoagulate &w, const QString &patient = QStringLiteral("1005"),
               const QString &codes = provider) {
        return server.startWindow(w, patient, codes);
    }
    // The clinic the patient's profile is kept in, and one of its parameters, as the store holds them.
    QString clinicName(const QString &patient = QStringLiteral("1005")) {
        // A patient without a profile joins to no row, and value(0) then gives an empty string
        // instead of failing. The expected titles and note texts are built from this name, so they
        // follow the demo data rather than repeat it.
        return server
            .rows("SELECT c.name FROM clinics c JOIN profiles p ON p.clinic_ien = c.ien WHERE p.patient_ien "
                  "= " +
                  patient)
            .value(0);
    }
    // An unknown clinic and an unset parameter both come back as an empty string. A test that
    // depends on a parameter being set has to check that it is not empty first.
    QString clinicParameter(const QString &clinic, const QString &name) {
        return server
            .rows("SELECT value FROM clinic_parameters p JOIN clinics c ON c.ien = p.clinic_ien WHERE c.name "
                  "= '" +
                  clinic + "' AND p.name = '" + name + "'")
            .value(0);
    }
    // The visits of the patient's notes that are not deleted: one once the window holds a filed note.
    QStringList liveNotes(const QString &patient = QStringLiteral("1005")) {
        // Each entry is the note's visit string, whose parts are separated by semicolons, so the
        // list serves both to count notes and to see where one was filed. A deleted note is left
        // out here although notes() still prints it.
        return server.rows("SELECT visit FROM notes WHERE status <> 'deleted' AND patient_ien = " + patient);
    }
    // Looked up by name because TakeRecordLock() wants the user's number, which belongs to the
    // demo data and is not repeated in the tests.
    QString providerDuz() {
        return server.rows("SELECT duz FROM users WHERE name = 'PROVIDER,DEMO'").value(0);
    }
    // The patient's notes as a site reads them.
    QString notes(const QString &patient = QStringLiteral("1005")) {
        // The notes command is run anew at each call, so the text shows the database at that
        // moment. That lets one test see the same note first as unsigned and later as signed.
        server.run({"notes", "--db", server.databasePath(), "--patient", patient});
        return server.lastOutput;
    }
    // "Pt moved from service area" chosen, turned into the note and signed, up to the last click.
    static void writeMovedNote(TfrmAnticoagulate &w) {
        showPage(w, QStringLiteral("tsExit"));
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCstart")), Qt::LeftButton);
        control<QCheckBox>(w, QStringLiteral("ckbPMove"))->setChecked(true);
        QTest::keyClicks(control<QLineEdit>(w, QStringLiteral("edtPMove")), QStringLiteral("Tampa VA"));
        // Turns the ticked reason into the note's text. From then on the same button reads
        // "&Cancel", so a second click would discard the note instead of building it again.
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDC")), Qt::LeftButton);
        // The provider's code is only the default. Tests for a nurse, a wrong code or no code
        // overwrite this field after the helper returns and before they submit.
        control<QLineEdit>(w, QStringLiteral("edtSigDC"))->setText(QStringLiteral("PROVSIG1"));
        // This click does not submit. It moves the button on to "&Submit Note", and the next
        // click, or Enter in edtSigDC, raises the questions. Callers therefore register their
        // answers between this helper and their own click.
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCsign")), Qt::LeftButton);
        QCOMPARE(control<QPushButton>(w, QStringLiteral("btnDCsign"))->text(),
                 QStringLiteral("&Submit Note"));
    }

private slots:
    void initTestCase() {
        // A missing server program fails the run rather than skipping it, so a build without the
        // server cannot pass unnoticed.
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
    }
    // The tests file notes, change profiles and add a patient to the clinic. Without a fresh copy,
    // a check such as "has no progress notes" would depend on which test ran before.
    void init() { QVERIFY2(server.restorePristineCopy(), qPrintable(server.error())); }
    // Qt Test calls this after a failed test as well, so the next test does not start with the
    // previous user signed on. The windows are locals of the test functions and are already gone
    // by now.
    void cleanup() { DemoChartServer::signOff(); }

    void theReasonsOpenBesideTheVisit() {
        // Declared before the window here and in the other tests, so it is destroyed after it and
        // is in place for any box the window raises from opening to closing.
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        w.show();
        showPage(w, QStringLiteral("tsExit"));
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCstart")), Qt::LeftButton);
        QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isVisible());
        QCOMPARE(control<QGroupBox>(w, QStringLiteral("gbxDC"))->title(),
                 "D/C from " + clinicName() + " Anticoagulation Clinic note");
        // Only the letters and notes make room; the visit's draw and closing buttons stay.
        QVERIFY(control<QGroupBox>(w, QStringLiteral("pnlNotes"))->isHidden());
        QVERIFY(control<QWidget>(w, QStringLiteral("pnlLetterBoxes"))->isHidden());
        QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxReturn"))->isVisible());
        QVERIFY(control<QPushButton>(w, QStringLiteral("btnComplete"))->isVisible());
        QCOMPARE(control<QDateEdit>(w, QStringLiteral("dtpDC"))->date(), Clock::today());
        saveScreenshot(&w, QStringLiteral("discharge_panel"));

        // "X" gives the control<QWidget>(w, QStringLiteral("tsUp")) back as it was, with nothing sent.
        const int calls = LoggedCallCount();
        // The call count was taken after the panel opened and before this tick, so the comparison
        // below covers both ticking a reason and closing the panel. Equal counts mean neither
        // reached the server.
        control<QCheckBox>(w, QStringLiteral("ckbPViol"))->setChecked(true);
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCGClose")), Qt::LeftButton);
        QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isHidden());
        QVERIFY(control<QGroupBox>(w, QStringLiteral("pnlNotes"))->isVisible());
        QVERIFY(!control<QCheckBox>(w, QStringLiteral("ckbPViol"))->isChecked());
        QCOMPARE(LoggedCallCount(), calls);
        QVERIFY(boxes.boxes().isEmpty());
    }

    void aDischargeNeedsAnIndication() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        w.show();
        // An empty indication is what makes btnDCstart refuse. It is cleared after the chart has
        // loaded, since loading could fill it again.
        control<QLineEdit>(w, QStringLiteral("edtICD9"))->clear();
        showPage(w, QStringLiteral("tsExit"));
        // The box opens inside the click below, and the click does not return until the box is
        // answered, so the answer is registered first.
        boxes.answer(MessageButton::Ok,
                     QStringLiteral("Please choose a valid ICD-10-CM indication before proceeding"));
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCstart")), Qt::LeftButton);
        QVERIFY(boxes.allAnswersUsed());
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Incomplete Encounter Information"));
        QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isHidden());
        // The test had moved to tsExit. Ending on tsUp shows that the refusal also takes the
        // clinician to another page, not only that the panel stays closed.
        QCOMPARE(currentPage(w), QStringLiteral("tsUp"));
    }

    // The whole way: the note filed, the patient inactive on the screen, "&Save/Exit", and the
    // next start shows an inactive patient.
    void movedPatientIsInactiveAtTheNextStart() {
        // Taken once and compared with both windows, in the short form the stop date field shows.
        const QString today = WorkstationFormats::shortDate(Clock::today());
        {
            // The inner block destroys the first window and its responder before the chart is
            // opened again, so the second window cannot inherit anything from the first one's
            // controls.
            MessageBoxResponder boxes;
            TfrmAnticoagulate w;
            QVERIFY(start(w));
            w.show();
            writeMovedNote(w);
            saveScreenshot(&w, QStringLiteral("discharge_note"));
            boxes.answer(MessageButton::Yes, confirmDischarge);
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCsign")), Qt::LeftButton);
            QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Confirm Discharge"));
            QCOMPARE(liveNotes().size(), 1);
            // Submitting creates the note but does not sign it, even though the code was already
            // typed. It becomes "signed" only when the exit below is answered with Yes to filing,
            // which the check after the block confirms.
            QVERIFY2(notes().contains("ANTICOAGULATION DISCHARGE NOTE  unsigned"), qPrintable(notes()));
            QVERIFY(notes().contains("| Patient has moved from the " + clinicName() +
                                     " service area and will be transferring anticoagulation management to "
                                     "Tampa VA"));

            // Inactive on every control<QWidget>(w, QStringLiteral("tsUp")) that shows it.
            QVERIFY(control<QCheckBox>(w, QStringLiteral("ckbDC"))->isChecked());
            QCOMPARE(control<QLineEdit>(w, QStringLiteral("edtStopDate"))->text(), today);
            // The two fields swap roles: an inactive patient has an editable stop date and a
            // locked duration. Unticking ckbDC reverses this, as untickingBringsTheVisitBack()
            // checks.
            QVERIFY(control<QLineEdit>(w, QStringLiteral("edtStopDate"))->isEnabled());
            QVERIFY(!control<QLineEdit>(w, QStringLiteral("edtDuration"))->isEnabled());
            QVERIFY(!control<QRadioButton>(w, QStringLiteral("rbStandard"))->isChecked() &&
                    !control<QRadioButton>(w, QStringLiteral("rbComplex"))->isChecked());
            QVERIFY(!control<QRadioButton>(w, QStringLiteral("rbStandard"))->isEnabled() &&
                    !control<QRadioButton>(w, QStringLiteral("rbComplex"))->isEnabled());
            // One label serves two states. For an active standard patient it is hidden and holds
            // "Complex Patient"; for a discharged one it is shown with this text. That is why both
            // the text and the visibility are checked.
            QCOMPARE(control<QLabel>(w, QStringLiteral("lblComplex"))->text(),
                     QStringLiteral("Inactive Patient"));
            QVERIFY(control<QLabel>(w, QStringLiteral("lblComplex"))->isVisible());
            QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isHidden());
            QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxReturn"))->isHidden());
            QVERIFY(!control<QCheckBox>(w, QStringLiteral("ckbINROrder"))->isChecked() &&
                    !control<QCheckBox>(w, QStringLiteral("ckbINROrder"))->isEnabled());
            QVERIFY(!control<QCheckBox>(w, QStringLiteral("ckbCBC"))->isEnabled());
            QVERIFY(!control<QPushButton>(w, QStringLiteral("btnDCstart"))->isEnabled());
            QVERIFY(!control<QPushButton>(w, QStringLiteral("btnInterimNote"))->isEnabled());

            // The exit takes the patient off the north clinic's team list without a word.
            boxes.answer(MessageButton::Yes, saveQuestion);
            // The second question comes up because a note is waiting from this session. A chart
            // saved without one, as in aChartStoredInactiveOpensDischarged(), gets only the save
            // question.
            boxes.answer(MessageButton::Yes,
                         QStringLiteral("You have a progress note, do you want to file it?"));
            showPage(w, QStringLiteral("tsUp"));
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnSExit")), Qt::LeftButton);
            QVERIFY(boxes.allAnswersUsed());
            QVERIFY(!w.isVisible());
        }
        QVERIFY2(notes().contains("ANTICOAGULATION DISCHARGE NOTE  signed"), qPrintable(notes()));

        MessageBoxResponder boxes;
        TfrmAnticoagulate again;
        // A new window reads the chart from the server again, so everything checked from here on
        // was stored by the exit and is not left over on the screen.
        QVERIFY(start(again));
        again.show();
        QCOMPARE(control<QLabel>(again, QStringLiteral("lblComplex"))->text(),
                 QStringLiteral("Inactive Patient"));
        QVERIFY(control<QLabel>(again, QStringLiteral("lblComplex"))->isVisible());
        QVERIFY(control<QCheckBox>(again, QStringLiteral("ckbDC"))->isChecked());
        QVERIFY(!control<QRadioButton>(again, QStringLiteral("rbStandard"))->isChecked() &&
                !control<QRadioButton>(again, QStringLiteral("rbComplex"))->isChecked());
        // The day of the discharge, not the day the chart was opened again.
        QCOMPARE(control<QLineEdit>(again, QStringLiteral("edtStopDate"))->text(), today);
        QVERIFY(control<QGroupBox>(again, QStringLiteral("gbxReturn"))->isHidden());
    }

    void answeringNoLeavesThePatientActive() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        w.show();
        writeMovedNote(w);
        // Kept from before the submission, so the later comparison shows that a refused discharge
        // neither clears the text nor adds to it.
        const QString text = control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->toPlainText();
        boxes.answer(MessageButton::No, confirmDischarge);
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCsign")), Qt::LeftButton);
        QVERIFY(boxes.allAnswersUsed());
        QVERIFY(liveNotes().isEmpty());
        // Stricter than the empty list above, which would also accept a deleted note. This text
        // appears only when no note was ever created.
        QVERIFY2(notes().contains("Patient 1005 has no progress notes"), qPrintable(notes()));
        QVERIFY(!control<QCheckBox>(w, QStringLiteral("ckbDC"))->isChecked());
        QVERIFY(control<QLabel>(w, QStringLiteral("lblComplex"))->isHidden());
        QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isVisible());
        QCOMPARE(control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->toPlainText(), text);
        QVERIFY(control<QPushButton>(w, QStringLiteral("btnDCstart"))->isEnabled());
    }

    // Enter in the signature field submits; when the submission stops short the note stays open
    // with its text once, and "&Cancel" still discards it.
    void aStoppedSubmissionLeavesTheNoteToDiscard_data() {
        // QFETCH has to name the same types as these columns. The button is therefore carried as
        // an int and cast in each row.
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        // A valid code gets as far as the discharge question, so this row stops at the last step.
        // The other two rows stop earlier, at the code itself, and never reach that question.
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
        const QString text = control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->toPlainText();
        // Replaces the valid code written by the helper. In the "no to unsigned" row this leaves
        // the field empty, which leads to the question about saving without a signature.
        control<QLineEdit>(w, QStringLiteral("edtSigDC"))->setText(code);
        boxes.answer(answer, question);
        QTest::keyClick(control<QLineEdit>(w, QStringLiteral("edtSigDC")), Qt::Key_Return);
        QVERIFY(boxes.allAnswersUsed());
        QVERIFY(liveNotes().isEmpty());
        QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isVisible());
        // An exact match catches a text built a second time by the stopped try, which would show
        // the reason twice.
        QCOMPARE(control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->toPlainText(), text);
        QCOMPARE(control<QPushButton>(w, QStringLiteral("btnDC"))->text(), QStringLiteral("&Cancel"));
        // btnDC in its second role: it built the text in the helper and now throws it away. The
        // reason is unticked and btnDCstart enabled, so a new discharge can be started from the
        // beginning.
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDC")), Qt::LeftButton);
        QVERIFY(control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->toPlainText().isEmpty());
        QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isHidden());
        QVERIFY(!control<QCheckBox>(w, QStringLiteral("ckbPMove"))->isChecked());
        QVERIFY(control<QPushButton>(w, QStringLiteral("btnDCstart"))->isEnabled());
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
        control<QLineEdit>(w, QStringLiteral("edtSigDC"))->setText(QStringLiteral("NURSESIG2"));
        boxes.answer(MessageButton::Yes, confirmDischarge);
        // Set up before the click because the cosigner dialog opens inside it and would otherwise
        // wait for a user.
        answerModal<TfrmCosign>(
            [](TfrmCosign *dialog) { QTest::mouseClick(dialog->butXCoSign, Qt::LeftButton); });
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCsign")), Qt::LeftButton);
        QVERIFY(boxes.allAnswersUsed());
        QVERIFY(liveNotes().isEmpty());
        // Unlike a No to the discharge question, this leaves a trace. The note already exists when
        // the cosigner is asked for, so cancelling has to delete it, and notes() still lists it as
        // deleted.
        QVERIFY2(notes().contains("deleted"), qPrintable(notes()));
        QVERIFY(!control<QCheckBox>(w, QStringLiteral("ckbDC"))->isChecked());
        QVERIFY(control<QLabel>(w, QStringLiteral("lblComplex"))->isHidden());
        // isHidden() tells only whether the box itself was hidden, so the check does not depend on
        // which page is in front.
        QVERIFY(!control<QGroupBox>(w, QStringLiteral("gbxReturn"))->isHidden());
    }

    // A note the server refused is filed at the next try where the visit has settled by then.
    void aRefusedNoteIsPlacedByTheVisitTypeOfTheNextTry() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        w.show();
        // The first try is made as an office visit, so a location or type remembered from it would
        // show up in the checks at the end.
        control<QRadioButton>(w, QStringLiteral("rbSubsequentOffice"))->setChecked(true);
        writeMovedNote(w);
        // The chart's lock is given up (as the Utilities control<QWidget>(w, QStringLiteral("tsUp")) can), so
        // the server refuses the note.
        ReleaseRecordLock(QStringLiteral("1005"));
        boxes.answer(MessageButton::Yes, confirmDischarge);
        // Answers the box that reports the refusal. No text is given for it, so the caption is
        // checked below instead; it is the second box, index 1, after the discharge question.
        boxes.answer(MessageButton::Ok);
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCsign")), Qt::LeftButton);
        QCOMPARE(boxes.boxes().value(1).caption, QStringLiteral("Note Not Created"));
        QVERIFY(liveNotes().isEmpty());

        // The second try needs the lock again. The held flag is checked so that a lock that was
        // not regained fails here and not as another refused note.
        QVERIFY(TakeRecordLock(QStringLiteral("1005"), providerDuz()).held);
        // Changed between the two tries while the written note stays open. The filed visit has to
        // follow this choice, not the one in force when the note was written.
        control<QRadioButton>(w, QStringLiteral("rbPhoneSimple"))->setChecked(true);
        boxes.answer(MessageButton::Yes, confirmDischarge);
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCsign")), Qt::LeftButton);
        QVERIFY(boxes.allAnswersUsed());
        QCOMPARE(liveNotes().size(), 1);
        // Filed at the clinic's telephone location as a telephone visit.
        const QStringList visit = liveNotes().value(0).split(u';');
        // For a visit string of the form "A;B;T", value(0) is "A", the location, and value(2) is
        // "T", the type. The middle part is not compared.
        QCOMPARE(visit.value(0), clinicParameter(clinicName(), QStringLiteral("phone_location")));
        QCOMPARE(visit.value(2), QStringLiteral("T"));
    }

    // Violated needs no input: signing from the reasons builds the note's text on the way.
    void signingFromTheReasonsBuildsTheText() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        w.show();
        showPage(w, QStringLiteral("tsExit"));
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCstart")), Qt::LeftButton);
        control<QCheckBox>(w, QStringLiteral("ckbPViol"))->setChecked(true);
        // btnDC is skipped on purpose: this click builds the text from the ticked reason and opens
        // the signature field. The click after the code is typed is the one that submits.
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCsign")), Qt::LeftButton);
        QVERIFY(control<QLineEdit>(w, QStringLiteral("edtSigDC"))->isVisible());
        control<QLineEdit>(w, QStringLiteral("edtSigDC"))->setText(QStringLiteral("PROVSIG1"));
        boxes.answer(MessageButton::Yes, confirmDischarge);
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCsign")), Qt::LeftButton);
        QCOMPARE(liveNotes().size(), 1);
        QVERIFY2(notes().contains(
                     "| Patient has not maintained conditions of Anticoagulation Treatment Agreement."),
                 qPrintable(notes()));
        QVERIFY(control<QCheckBox>(w, QStringLiteral("ckbDC"))->isChecked());
    }

    // "d/c from clinic" taken back: the visit's draw returns, as booked or today for a patient
    // who had none, with the orders the clinic offers.
    void untickingBringsTheVisitBack_data() {
        // Patient 1005 has a stored draw date that must come back. Patient 1003 has none, so
        // today's date is expected instead.
        QTest::addColumn<QString>("patient");
        QTest::addColumn<bool>("booked");
        QTest::newRow("a draw was booked") << "1005" << true;
        QTest::newRow("a new patient, none booked") << "1003" << false;
    }
    void untickingBringsTheVisitBack() {
        QFETCH(QString, patient);
        QFETCH(bool, booked);
        MessageBoxResponder boxes;
        if (!booked)
            boxes.answer(MessageButton::Yes); // add the patient to the clinic
        TfrmAnticoagulate w;
        QVERIFY(start(w, patient));
        w.show();
        const QDate stored = QDate::fromString(
            server.rows("SELECT next_draw_date FROM profiles WHERE patient_ien = " + patient).value(0),
            Qt::ISODate);
        // Checks the demo data against the row before anything is clicked. For 1003 the query
        // gives no date, the parsed QDate is invalid, and false equals false.
        QCOMPARE(stored.isValid(), booked);
        control<QCheckBox>(w, QStringLiteral("ckbDC"))->setChecked(true);
        QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxReturn"))->isHidden());
        // A date that is neither expected result is put in while the draw is hidden. If unticking
        // only showed the box again, the field would still read 40 days from now and the
        // comparison below would fail.
        control<QDateEdit>(w, QStringLiteral("dtpNextDraw"))->setDate(Clock::today().addDays(40));
        control<QCheckBox>(w, QStringLiteral("ckbDC"))->setChecked(false);

        QVERIFY(!control<QGroupBox>(w, QStringLiteral("gbxReturn"))->isHidden());
        QVERIFY(!control<QDateEdit>(w, QStringLiteral("dtpNextDraw"))->isHidden());
        QCOMPARE(control<QDateEdit>(w, QStringLiteral("dtpNextDraw"))->date(),
                 booked ? stored : Clock::today());
        QVERIFY(control<QRadioButton>(w, QStringLiteral("rbStandard"))->isChecked() &&
                control<QRadioButton>(w, QStringLiteral("rbStandard"))->isEnabled() &&
                control<QRadioButton>(w, QStringLiteral("rbComplex"))->isEnabled());
        QVERIFY(control<QLineEdit>(w, QStringLiteral("edtStopDate"))->text().isEmpty() &&
                !control<QLineEdit>(w, QStringLiteral("edtStopDate"))->isEnabled());
        QVERIFY(!control<QLabel>(w, QStringLiteral("lblStopDate"))->isEnabled());
        QVERIFY(control<QLineEdit>(w, QStringLiteral("edtDuration"))->isEnabled());
        // The text has to be put back even though the label is hidden, otherwise a patient later
        // marked complex would be shown as inactive.
        QCOMPARE(control<QLabel>(w, QStringLiteral("lblComplex"))->text(), QStringLiteral("Complex Patient"));
        QVERIFY(control<QLabel>(w, QStringLiteral("lblComplex"))->isHidden());
        // The demo clinics order both locally: INR is ticked again, CBC only offered.
        QVERIFY(control<QCheckBox>(w, QStringLiteral("ckbINROrder"))->isEnabled() &&
                control<QCheckBox>(w, QStringLiteral("ckbINROrder"))->isChecked());
        QVERIFY(control<QCheckBox>(w, QStringLiteral("ckbCBC"))->isEnabled() &&
                !control<QCheckBox>(w, QStringLiteral("ckbCBC"))->isChecked());
        QVERIFY(boxes.allAnswersUsed());
    }

    // Another clinic's orders are not offered to a patient being discharged.
    void aClinicChangeOrdersNothingForADischargedPatient() {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w, QStringLiteral("1001")));
        control<QCheckBox>(w, QStringLiteral("ckbDC"))->setChecked(true);
        // One step down in the site list. The comparison below makes sure it landed on the north
        // clinic, since the rest of the test rests on that.
        QTest::keyClick(control<TQXComboBox>(w, QStringLiteral("cbxSite"))->EditBox(), Qt::Key_Down);
        QCOMPARE(control<TQXComboBox>(w, QStringLiteral("cbxSite"))->Text(),
                 QStringLiteral("ANTICOAGULATION NORTH"));
        // Shows that the north clinic does have an INR order to offer. Without this, an unticked
        // box could simply mean the clinic orders nothing.
        QVERIFY(!clinicParameter(QStringLiteral("ANTICOAGULATION NORTH"), QStringLiteral("inr_order_item"))
                     .isEmpty());
        QVERIFY(!control<QCheckBox>(w, QStringLiteral("ckbINROrder"))->isChecked() &&
                !control<QCheckBox>(w, QStringLiteral("ckbINROrder"))->isEnabled());
        QVERIFY(!control<QCheckBox>(w, QStringLiteral("ckbCBC"))->isEnabled());
        // The window is never shown in this test, so isVisible() would be false for every control.
        // isHidden() still tells that this box was hidden explicitly.
        QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxReturn"))->isHidden());
    }

    // A chart stored as "Inactive" opens with "d/c from clinic" ticked and the patient inactive.
    void aChartStoredInactiveOpensDischarged() {
        {
            MessageBoxResponder boxes;
            TfrmAnticoagulate w;
            QVERIFY(start(w));
            // What an older tool filed for a discharged patient.
            control<QLineEdit>(w, QStringLiteral("edtStopDate"))->setText(QStringLiteral("Inactive"));
            boxes.answer(MessageButton::Yes, saveQuestion);
            // Pressed through click() because this window is never shown. Only the save question
            // is expected, as no note was written.
            control<QPushButton>(w, QStringLiteral("btnSExit"))->click();
            QVERIFY(boxes.allAnswersUsed());
        }
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        QVERIFY(start(w));
        w.show();
        QVERIFY(control<QCheckBox>(w, QStringLiteral("ckbDC"))->isChecked());
        QCOMPARE(control<QLabel>(w, QStringLiteral("lblComplex"))->text(),
                 QStringLiteral("Inactive Patient"));
        QVERIFY(control<QLabel>(w, QStringLiteral("lblComplex"))->isVisible());
        QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxReturn"))->isHidden());
        // The stored word carries no date, so the reopened chart shows today's date in its place.
        // A chart discharged through the note keeps its stored day instead.
        QCOMPARE(control<QLineEdit>(w, QStringLiteral("edtStopDate"))->text(),
                 WorkstationFormats::shortDate(Clock::today()));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// after it, under a name that matches the file. Without it the class has no meta-object and the
// program does not link.
QTEST_MAIN(TestDischarge)
#include "tst_visit_discharge.moc"
