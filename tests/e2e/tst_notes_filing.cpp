// The visit's progress note against a live anticoag-server: proposed on the "Exit" page, created
// unsigned when submitted with the signature code, given a cosigner for a nurse, signed when
// filed, deleted when the user does not keep it; and the signature code never stored or logged.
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
#include "ServerSession.h"
#include "Trpcb.h"
#include "fAnticoagulator.h"
#include "fCosign.h"
#include "uInit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The two halves around the semicolon are sign-on codes, not signature codes. The test that
// deletes a note at another workstation passes the provider's same two halves as separate
// arguments to ServerSession::open(). Signature codes are given separately to submit().
const QString provider = QStringLiteral("DEMOPROV1;PROVIDER#1");
const QString nurse = QStringLiteral("DEMONURSE1;NURSE#1");
// Default chart for start(). Only the intake note test names another one, since it needs a patient
// who is not yet in the clinic.
const QString patient = QStringLiteral("1005");
// Asked when a window closes with a note still to be filed. Tests that close such a window queue
// an answer for exactly this text, Yes to file the note and No to delete it.
const QString fileQuestion = QStringLiteral("You have a progress note, do you want to file it?");

} // namespace

// Drives the real window against one server shared by the whole class. The server's data is put
// back before each test and each data row, which is why many queries need no WHERE clause and
// expect a single row. A typical test starts the window, shows it, opens a note, queues the
// answers to the boxes it expects, submits, and then compares the window with the server's tables.
class TestNotesFiling : public QObject {
    Q_OBJECT
    DemoChartServer server;

    // Takes the sign-on codes before the patient, while startWindow() takes the patient first.
    // Both are plain strings, so arguments in the wrong order would still compile. The result must
    // be checked by the caller with QVERIFY.
    bool start(TfrmAnticoagulate &w, const QString &codes = provider, const QString &who = patient) {
        return server.startWindow(w, who, codes);
    }
    // The interim note proposed for a subsequent office visit.
    static void openInterimNote(TfrmAnticoagulate &w) {
        // The visit type has to be set before the button is clicked. Without it the click brings
        // up a message and the editor stays hidden, as interimNoteIsProposedFromTheScreen() shows.
        showPage(w, QStringLiteral("tsExit"));
        control<QRadioButton>(w, QStringLiteral("rbSubsequentOffice"))->setChecked(true);
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnInterimNote")), Qt::LeftButton);
    }
    // The notes the window has filed and not deleted, by number.
    QStringList liveNotes() {
        // A deleted note keeps its row with the status 'deleted', so an empty list here does not
        // prove that no note was ever created. Tests that need that proof count all rows of the
        // table instead. With one column selected, each string is a bare note number that can go
        // straight into another query.
        return server.rows("SELECT ien FROM notes WHERE status <> 'deleted' ORDER BY ien");
    }
    // The window closed with its note filed, as "Yes" to the question on closing files it.
    static void fileOnClosing(TfrmAnticoagulate &w, MessageBoxResponder &boxes) {
        // The answer is queued first because close() does not return until the question has been
        // dealt with.
        boxes.answer(MessageButton::Yes, fileQuestion);
        w.close();
        // QVERIFY returns from the function it stands in, so a failure here ends this helper and
        // is recorded against the test, but the calling test goes on to its next line.
        QVERIFY(boxes.allAnswersUsed());
    }
    // The visit letter printed with `text` for its body and its output then cancelled: what the
    // last letter told the patient.
    static void printVisitLetter(TfrmAnticoagulate &w, const QString &text) {
        // The steps follow the order a user takes: page, next draw date, letter panel, choice,
        // body, print, close. The body is set after the choice because setPlainText() replaces
        // everything there, so the printed letter holds just `text`.
        showPage(w, QStringLiteral("tsExit"));
        control<QDateEdit>(w, QStringLiteral("dtpNextDraw"))->setDate(Clock::today().addDays(14));
        control<QPushButton>(w, QStringLiteral("btnCV"))->click();
        control<QRadioButton>(w, QStringLiteral("rbNoMC"))->click();
        control<QPlainTextEdit>(w, QStringLiteral("memCL"))->setPlainText(text);
        // Set up before btnCVL is clicked, since the click is held up by the output dialog until
        // something dismisses it. The dialog is recognised by its object name and then rejected,
        // which cancels the output.
        answerModalWidget([](QWidget *dialog) { return dialog->objectName() == u"frmReportOutput"; },
                          [](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); });
        control<QPushButton>(w, QStringLiteral("btnCVL"))->click();
        control<QPushButton>(w, QStringLiteral("btnCAClose"))->click();
    }
    // The click is handled before this returns, including any dialog or message box it brings up.
    // Whatever is to answer those must therefore be prepared before the call. An empty code leads
    // to the question about saving without a signature.
    static void submit(TfrmAnticoagulate &w, const QString &code) {
        control<QLineEdit>(w, QStringLiteral("edtSigDC"))->setText(code);
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCsign")), Qt::LeftButton);
    }

private slots:
    // Qt Test calls these four kinds of slot by name: initTestCase() once at the start, init() and
    // cleanup() around every test and every data row, and a function ending in _data to fill the
    // table of the test it is named after. The tests run in the order they are declared here.
    void initTestCase();
    void init();
    void cleanup();

    void interimNoteIsProposedFromTheScreen();
    void noteQuotesWhatTheVisitHolds_data();
    void noteQuotesWhatTheVisitHolds();
    void aWrittenNoteTakesNoLetterInstructions();
    void editsSurviveShowingTheExitPageAgain();
    void newPatientsIntakeNoteOpensWithTheExitPage();
    void validCodeCreatesAnUnsignedNoteThatFilingSigns();
    void wrongCodeCreatesNothing();
    void emptyCodeAsksBeforeSavingUnsigned();
    void nurseChoosesACosigner();
    void cancellingTheCosignerDeletesTheNote_data();
    void cancellingTheCosignerDeletesTheNote();
    void anEscapedProviderChoiceChoosesNobody();
    void aCosignerMustBeSomeoneListed();
    void aNoteThatCannotBeFiledSaysWhy_data();
    void aNoteThatCannotBeFiledSaysWhy();
    void refusedCreationKeepsTheEditor();
    void orderingProviderIsAskedOfAUserWithoutTheKeys();
    void closingAsksWhetherToFileTheNote_data();
    void closingAsksWhetherToFileTheNote();
    void aNoteChangedElsewhereIsReported_data();
    void aNoteChangedElsewhereIsReported();
    // Last: in real use a time-out ends the process, so what it leaves set stays set after it.
    void aTimedOutWindowLeavesTheNoteUnsigned();
};

// A failure here keeps Qt Test from running any of the tests, so a missing server is reported once
// and not by each test in turn. The pristine copy made here is what init() returns to.
void TestNotesFiling::initTestCase() {
    if (ServerProcess::program().isEmpty())
        QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
    QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
}

// Restoring the data lets each test count notes from zero. Clearing the call log matters to the
// test that searches every logged call for the signature code, as it must see its own calls only.
void TestNotesFiling::init() {
    QVERIFY2(server.restorePristineCopy(), qPrintable(server.error()));
    CallLog().Clear();
}

// Runs after the test function has returned, also when a check made it return early. The window is
// a local variable of the test, so it is already destroyed when the sign-off takes place.
void TestNotesFiling::cleanup() {
    DemoChartServer::signOff();
}

void TestNotesFiling::interimNoteIsProposedFromTheScreen() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w));
    w.show();
    showPage(w, QStringLiteral("tsExit"));
    // Without a visit type the encounter is not complete enough for a note.
    boxes.answer(MessageButton::Ok, QStringLiteral("Please complete GVX Data before entering note."));
    QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnInterimNote")), Qt::LeftButton);
    // isHidden() reports the box's own state, whatever page is on show. isVisible(), used further
    // down, is true only if the window and the page around the box are shown too, which is why the
    // tests call show() before they look at the editor.
    QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isHidden());
    saveScreenshot(&w, QStringLiteral("exit_page_notes"));

    openInterimNote(w);
    QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isVisible());
    // The editor takes the place of btnComplete while it is open. Cancelling has to bring the
    // button back, which is checked at the end of this test.
    QVERIFY(control<QPushButton>(w, QStringLiteral("btnComplete"))->isHidden());
    QCOMPARE(control<QGroupBox>(w, QStringLiteral("gbxDC"))->title(),
             QStringLiteral("Interim Progress Note"));
    QCOMPARE(control<QLabel>(w, QStringLiteral("lblNBox"))->text(),
             QStringLiteral("Anticoagulation Clinic Note:"));
    QCOMPARE(control<QPushButton>(w, QStringLiteral("btnDC"))->text(), QStringLiteral("&Cancel"));
    QCOMPARE(control<QPushButton>(w, QStringLiteral("btnDCsign"))->text(), QStringLiteral("&Submit Note"));
    QCOMPARE(control<QLineEdit>(w, QStringLiteral("edtSigDC"))->echoMode(), QLineEdit::Password);
    // The dosing columns line up only in a fixed-pitch font.
    const QFontMetrics metrics(control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->font());
    QCOMPARE(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'));
    const QStringList lines =
        control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->toPlainText().split(u'\n');
    QVERIFY2(lines.value(0).startsWith(QStringLiteral("Patient continues to be followed in the ")),
             qPrintable(lines.value(0)));
    // contains() on a list of strings compares whole lines, so the leading spaces are part of what
    // is checked. The INR is read from the label on the screen, so the note has to agree with the
    // window and not with a fixed number.
    QVERIFY(lines.contains(QStringLiteral("       Current INR: ") +
                           control<QLabel>(w, QStringLiteral("lblINRval"))->text()));
    QVERIFY(lines.contains(QStringLiteral("Tab. Click on Anticoagulation Flowsheet.")));
    saveScreenshot(&w, QStringLiteral("note_editor"));

    // Cancelling discards the proposal without a call and gives the page back.
    const int calls = LoggedCallCount();
    QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDC")), Qt::LeftButton);
    QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isHidden());
    QVERIFY(control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->toPlainText().isEmpty());
    QVERIFY(control<QPushButton>(w, QStringLiteral("btnComplete"))->isVisible());
    QCOMPARE(LoggedCallCount(), calls);
    QVERIFY(boxes.allAnswersUsed());
}

void TestNotesFiling::noteQuotesWhatTheVisitHolds_data() {
    QTest::addColumn<QString>("tick"); // the control ticked before the note opens; empty: none
    QTest::addColumn<QStringList>("quoted");
    QTest::addColumn<QStringList>("notQuoted");
    // The leading space belongs to the line in the note. The test compares whole lines, so without
    // it the heading would never match, and the row that expects it to be absent would pass for
    // the wrong reason.
    const QString risks = QStringLiteral(" Secondary Indication(s)/Risks:");
    const QString instructions = QStringLiteral("Patient Instructions (from Letter):");
    // The test fills in the risks and prints a letter for every row, this one included. The row
    // therefore shows that text being present is not enough to have it quoted: its box must be
    // ticked.
    QTest::newRow("nothing ticked") << "" << QStringList()
                                    << QStringList{risks, instructions, "Complication(s):"};
    QTest::newRow("risks included") << "ckbIncludeRisksInNote"
                                    << QStringList{risks, "  Falls at home", "  Alcohol use"}
                                    << QStringList();
    QTest::newRow("minor bleed") << "ckbMinorC" << QStringList{"Complication(s):", "  Minor Bleed"}
                                 << QStringList{"  Major Bleed(s):"};
    // For this row the test also ticks ckbCC and types the comment, which accounts for the last
    // two lines expected.
    QTest::newRow("hospitalised, with a comment")
        << "ckbMCH"
        << QStringList{"  Major Bleed(s):", "    Resulting in hospitalization",
                       "  Comments:", "    Gum bleeding"}
        << QStringList();
    QTest::newRow("visit letter's instructions included")
        << "ckbCAInclInst" << QStringList{instructions, "Take 1 tablet today."} << QStringList();
    // The test prints only the visit letter, yet this box is expected to bring in the same
    // sentence. Both boxes quote the body of the last letter, whichever kind it was.
    QTest::newRow("missed letter's instructions included")
        << "ckbMAInclInst" << QStringList{instructions, "Take 1 tablet today."} << QStringList();
}

// The note reads the boxes of the other pages as they stand when it opens.
void TestNotesFiling::noteQuotesWhatTheVisitHolds() {
    QFETCH(QString, tick);
    QFETCH(QStringList, quoted);
    QFETCH(QStringList, notQuoted);
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w));
    w.show();
    // Two lines typed here become two lines in the note, each indented by two spaces: "Falls at
    // home" is expected as "  Falls at home". The letter's sentence, by contrast, is expected
    // without an indent.
    control<QPlainTextEdit>(w, QStringLiteral("memRisk"))
        ->setPlainText(QStringLiteral("Falls at home\nAlcohol use"));
    // What the last letter previewed told the patient.
    printVisitLetter(w, QStringLiteral("Take 1 tablet today."));
    if (!tick.isEmpty())
        control<QCheckBox>(w, tick)->setChecked(true);
    // The comment needs its own box ticked and its text typed before the note opens, because the
    // proposal is put together from the pages at that moment.
    if (tick == QLatin1String("ckbMCH")) {
        control<QCheckBox>(w, QStringLiteral("ckbCC"))->setChecked(true);
        control<QPlainTextEdit>(w, QStringLiteral("memMCother"))
            ->setPlainText(QStringLiteral("Gum bleeding"));
    }
    openInterimNote(w);
    const QStringList lines =
        control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->toPlainText().split(u'\n');
    for (const QString &line : quoted)
        QVERIFY2(lines.contains(line), qPrintable(line + " missing from:\n" + lines.join(u'\n')));
    for (const QString &line : notQuoted)
        QVERIFY2(!lines.contains(line), qPrintable(line));
}

// Once a note holds text, a letter's instructions are no longer offered for it.
void TestNotesFiling::aWrittenNoteTakesNoLetterInstructions() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w));
    w.show();
    // Opens the letter panel, reads whether the box can be ticked, and closes the panel again, so
    // that it can be asked both before and after the note is written. The state is read before the
    // close, and the same choice is clicked each time to keep the two readings comparable.
    const auto offered = [&w] {
        control<QPushButton>(w, QStringLiteral("btnCV"))->click();
        control<QRadioButton>(w, QStringLiteral("rbNoMC"))->click();
        const bool enabled = control<QCheckBox>(w, QStringLiteral("ckbCAInclInst"))->isEnabled();
        control<QPushButton>(w, QStringLiteral("btnCAClose"))->click();
        return enabled;
    };
    showPage(w, QStringLiteral("tsExit"));
    control<QDateEdit>(w, QStringLiteral("dtpNextDraw"))->setDate(Clock::today().addDays(14));
    QVERIFY(offered());
    openInterimNote(w);
    // Submitting is what turns the proposal into a written note. The count that follows makes sure
    // a note was really created, so that the changed answer from offered() can be put down to it.
    submit(w, QStringLiteral("PROVSIG1"));
    QCOMPARE(liveNotes().size(), 1);
    QVERIFY(!offered());
}

void TestNotesFiling::editsSurviveShowingTheExitPageAgain() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w));
    w.show();
    openInterimNote(w);
    // The same memo widget serves throughout; showing the page again replaces its text and not the
    // widget, so the pointer can be kept.
    QPlainTextEdit *memo = control<QPlainTextEdit>(w, QStringLiteral("memDCnote"));
    const QString proposed = memo->toPlainText();

    // An untouched proposal follows the screen when the page is shown again.
    showPage(w, QStringLiteral("tsUp"));
    control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->setText(QStringLiteral("2.5-3.5"));
    showPage(w, QStringLiteral("tsExit"));
    QVERIFY(memo->toPlainText().contains(QStringLiteral("  INR Target Range: 2.5-3.5")));
    // Guards against a proposal that already held the range 2.5-3.5 before it was set: the text
    // must actually have been rebuilt.
    QVERIFY(memo->toPlainText() != proposed);

    // What the user wrote stays.
    memo->appendPlainText(QStringLiteral("Seen with his daughter."));
    const QString edited = memo->toPlainText();
    showPage(w, QStringLiteral("tsUp"));
    // The goal is changed a second time so that a rebuilt proposal would differ. The memo must
    // keep both the added sentence and the earlier range 2.5-3.5, although the screen now says
    // 2-3.
    control<TQXComboBox>(w, QStringLiteral("cbxINRGoal"))->setText(QStringLiteral("2-3"));
    showPage(w, QStringLiteral("tsExit"));
    QCOMPARE(memo->toPlainText(), edited);
}

void TestNotesFiling::newPatientsIntakeNoteOpensWithTheExitPage() {
    MessageBoxResponder boxes;
    // Queued before start(), because the question comes up while the window is being opened for
    // the patient and not after show().
    boxes.answer(MessageButton::Yes); // add the patient to the clinic
    TfrmAnticoagulate w;
    QVERIFY(start(w, provider, QStringLiteral("1003")));
    QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("New Anticoagulation Patient"));
    w.show();
    // The note waits for the indication and the visit type it quotes.
    showPage(w, QStringLiteral("tsExit"));
    QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isHidden());
    showPage(w, QStringLiteral("tsUp"));
    // Entered on the other page while the editor is still closed. Showing the "Exit" page again
    // then opens the intake note by itself, with no click on btnIntakeNote.
    control<TQXComboBox>(w, QStringLiteral("cbxIndic"))->setText(QStringLiteral("Atrial fibrillation"));
    control<QLineEdit>(w, QStringLiteral("edtICD9"))->setText(QStringLiteral("I48.91"));
    control<QRadioButton>(w, QStringLiteral("rbInitialOffice"))->setChecked(true);
    showPage(w, QStringLiteral("tsExit"));

    QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isVisible());
    QCOMPARE(control<QGroupBox>(w, QStringLiteral("gbxDC"))->title(),
             QStringLiteral("Anticoagulation Clinic Start Note"));
    const QStringList lines =
        control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->toPlainText().split(u'\n');
    QVERIFY2(lines.value(0).startsWith(QStringLiteral("Patient is currently enrolled in the ")),
             qPrintable(lines.value(0)));
    // The third line of the note joins two separate fields: "Atrial fibrillation" from cbxIndic
    // and "I48.91" from edtICD9, the latter in brackets after the name of the coding system.
    QCOMPARE(lines.value(2), QStringLiteral("Primary Indication: Atrial fibrillation (ICD-10-CM I48.91)"));
    // A new patient's note opens on its text.
    QCOMPARE(w.focusWidget(), control<QPlainTextEdit>(w, QStringLiteral("memDCnote")));

    // Enter in the signature field submits; a patient not yet in the file has no chart to lock.
    control<QLineEdit>(w, QStringLiteral("edtSigDC"))->setText(QStringLiteral("PROVSIG1"));
    QTest::keyClick(control<QLineEdit>(w, QStringLiteral("edtSigDC")), Qt::Key_Return);
    QCOMPARE(liveNotes().size(), 1);
    // rows() gives one string for each row, with the columns joined by "|" in the order they are
    // selected. The same form is used for the expected values in the other tests.
    QCOMPARE(server.rows("SELECT patient_ien, title, status FROM notes"),
             QStringList{"1003|ANTICOAGULATION INTAKE NOTE|unsigned"});
    QVERIFY(boxes.allAnswersUsed());
}

void TestNotesFiling::validCodeCreatesAnUnsignedNoteThatFilingSigns() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w));
    w.show();
    openInterimNote(w);
    QTextCursor cursor = control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("Patient seen in clinic today; tolerating warfarin well."));
    // The code is entered and the button clicked in separate steps, without submit(), so that the
    // screenshot can be taken with the field filled in.
    control<QLineEdit>(w, QStringLiteral("edtSigDC"))->setText(QStringLiteral("PROVSIG1"));
    saveScreenshot(&w, QStringLiteral("note_signature"));
    QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCsign")), Qt::LeftButton);

    QCOMPARE(liveNotes().size(), 1);
    QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isHidden());
    // Once the note exists neither kind of note can be started again in this visit, which keeps a
    // visit to one note.
    QVERIFY(!control<QPushButton>(w, QStringLiteral("btnInterimNote"))->isEnabled());
    QVERIFY(!control<QPushButton>(w, QStringLiteral("btnIntakeNote"))->isEnabled());
    const QString ien = liveNotes().value(0);
    // 101 is the provider's own number, the one that also stands before PROVIDER,DEMO in the
    // cosigner list. The nurse's notes carry 105 as their author.
    QCOMPARE(server.rows("SELECT status, title, author_duz FROM notes WHERE ien = " + ien),
             QStringList{"unsigned|ANTICOAGULATION INTERIM NOTE|101"});
    QCOMPARE(server.rows("SELECT text FROM note_lines WHERE note_ien = " + ien + " AND line = 1"),
             QStringList{"Patient seen in clinic today; tolerating warfarin well."});
    // The provider needs no cosigner: no dialog came up, none is recorded.
    QCOMPARE(server.rows("SELECT cosigner_duz IS NULL FROM notes"), QStringList{"1"});

    fileOnClosing(w, boxes);
    // The two comparisons in the query come back as 1 or 0. "signed|1|1" thus means that filing
    // did three things: it set the status, gave the note a location, and recorded when it was
    // signed.
    QCOMPARE(
        server.rows("SELECT status, location <> '', signed_at IS NOT NULL FROM notes WHERE ien = " + ien),
        QStringList{"signed|1|1"});
    // The question on closing was the only box of the whole test, so creating and signing the note
    // brought up no warning.
    QCOMPARE(boxes.boxes().size(), 1);

    // What a site reads back.
    QCOMPARE(server.run({"notes", "--db", server.databasePath(), "--patient", patient}), 0);
    QVERIFY2(server.lastOutput.contains(QStringLiteral("ANTICOAGULATION INTERIM NOTE  signed")),
             qPrintable(server.lastOutput));
    QVERIFY(server.lastOutput.contains(
        QStringLiteral("| Patient seen in clinic today; tolerating warfarin well.")));

    // The code went to the server twice and rests nowhere.
    server.stop();
    // These are the calls as this program logged them, the two that carried the code among them.
    // The whole text of each is searched, both what was sent and what came back. A failure prints
    // the call that gave the code away.
    for (int i = 0; i < LoggedCallCount(); ++i) {
        QStringList lines;
        LoadLoggedCall(i, lines);
        QVERIFY2(!lines.join(u'\n').contains(QStringLiteral("PROVSIG1")), qPrintable(lines.join(u'\n')));
    }
    QVERIFY(!server.log().contains(QStringLiteral("PROVSIG1")));
    // The empty suffix is the database file itself and "-wal" is SQLite's write-ahead log, where
    // recent changes can rest before they reach the database file. SQLite can remove that log when
    // the last connection closes, so a file that does not open is passed over.
    for (const char *suffix : {"", "-wal"}) {
        QFile file(server.databasePath() + suffix);
        if (file.open(QIODevice::ReadOnly))
            QVERIFY2(!file.readAll().contains("PROVSIG1"), suffix);
    }
}

void TestNotesFiling::wrongCodeCreatesNothing() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w));
    w.show();
    openInterimNote(w);
    boxes.answer(MessageButton::Ok, QStringLiteral("Please retype your signature code"));
    submit(w, QStringLiteral("NOTMYCODE"));
    QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Invalid Signature Code"));
    QVERIFY(liveNotes().isEmpty());
    // Counts every row, deleted ones too, so the note was never created, as opposed to created and
    // then withdrawn.
    QCOMPARE(server.rows("SELECT count(*) FROM notes"), QStringList{"0"});
    QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isVisible());
    // Only the code is cleared. The editor stays open with its text, so the user has just the code
    // to type again.
    QVERIFY(control<QLineEdit>(w, QStringLiteral("edtSigDC"))->text().isEmpty());
    QVERIFY(!control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->toPlainText().isEmpty());
}

void TestNotesFiling::emptyCodeAsksBeforeSavingUnsigned() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w));
    w.show();
    openInterimNote(w);
    const QString question = QStringLiteral("Would you like to save your note without signing?");
    boxes.answer(MessageButton::No, question);
    submit(w, QString());
    // No means neither saved nor discarded: nothing reaches the notes table and the editor stays
    // open, which is what lets the second submission below use the same text.
    QCOMPARE(server.rows("SELECT count(*) FROM notes"), QStringList{"0"});
    QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isVisible());

    boxes.answer(MessageButton::Yes, question);
    submit(w, QString());
    QCOMPARE(liveNotes().size(), 1);
    // Filed without a code, it stays unsigned but gets its location.
    fileOnClosing(w, boxes);
    // Compare "signed|1|1" for a note submitted with a code. Here filing still sets the location,
    // but with no code entered the status remains unsigned.
    QCOMPARE(server.rows("SELECT status, location <> '' FROM notes"), QStringList{"unsigned|1"});
    QVERIFY(boxes.allAnswersUsed());
}

void TestNotesFiling::nurseChoosesACosigner() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, nurse));
    w.show();
    openInterimNote(w);
    // Filled in by the callback while submit() is held up by the dialog, and compared once
    // submit() has returned. A failing QCOMPARE inside the callback would leave only the callback
    // and not the test.
    QString caption, top, name;
    QStringList listed;
    answerModal<TfrmCosign>([&](TfrmCosign *dialog) {
        caption = dialog->windowTitle();
        top = control<QLabel>(*dialog, QStringLiteral("pnlTop"))->text();
        name = control<QLineEdit>(*dialog, QStringLiteral("edtCoSign"))->text();
        // The list is copied before any typing, since typing changes what it shows.
        for (int i = 0; i < control<TQXListBox>(*dialog, QStringLiteral("lbCoSign"))->Items().Count(); ++i)
            listed << control<TQXListBox>(*dialog, QStringLiteral("lbCoSign"))->Items()[i];
        // Typing narrows the list from the letters typed less the last two.
        control<QLineEdit>(*dialog, QStringLiteral("edtCoSign"))->clear();
        // The field opens with the default name in it, so it is cleared before typing. Letters
        // alone do not count as a choice and leave the button disabled; Enter takes a provider and
        // enables it.
        QTest::keyClicks(control<QLineEdit>(*dialog, QStringLiteral("edtCoSign")), QStringLiteral("prov"));
        QVERIFY(!control<QPushButton>(*dialog, QStringLiteral("butCoSign"))->isEnabled());
        QTest::keyClick(control<QLineEdit>(*dialog, QStringLiteral("edtCoSign")), Qt::Key_Return);
        QVERIFY(control<QPushButton>(*dialog, QStringLiteral("butCoSign"))->isEnabled());
        saveScreenshot(dialog, QStringLiteral("cosigner_dialog"));
        QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("butCoSign")), Qt::LeftButton);
    });
    submit(w, QStringLiteral("NURSESIG2"));
    QCOMPARE(caption, QStringLiteral("Choose a Co-signer:"));
    QCOMPARE(top, QStringLiteral("You must choose a co-signer before signing this document."));
    QCOMPARE(name, QStringLiteral("PROVIDER,DEMO"));
    // Each entry holds fields separated by "^", the number first and then the name. That number,
    // 101, is what ends up in cosigner_duz below, while 105 is the nurse as author.
    QVERIFY2(listed.value(0).startsWith(QStringLiteral("101^PROVIDER,DEMO^")),
             qPrintable(listed.join(u'\n')));
    QCOMPARE(server.rows("SELECT status, cosigner_duz, author_duz FROM notes"),
             QStringList{"unsigned|101|105"});
    fileOnClosing(w, boxes);
    QCOMPARE(server.rows("SELECT status, cosigner_duz FROM notes"), QStringList{"signed|101"});
    // The cosigner dialog is not a message box and is not counted here; the one box is the
    // question on closing.
    QCOMPARE(boxes.boxes().size(), 1);
}

void TestNotesFiling::cancellingTheCosignerDeletesTheNote_data() {
    QTest::addColumn<QString>("how");
    // A note that needs a cosigner must not be left without one, however the dialog is left.
    QTest::newRow("cancel button") << QStringLiteral("button");
    QTest::newRow("escape") << QStringLiteral("escape");
    QTest::newRow("window closed") << QStringLiteral("close");
}

void TestNotesFiling::cancellingTheCosignerDeletesTheNote() {
    QFETCH(QString, how);
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, nurse));
    w.show();
    openInterimNote(w);
    // The callback runs later, from within submit(). It only stores the way of leaving to try, and
    // the same checks then apply to all three.
    answerModal<TfrmCosign>([how](TfrmCosign *dialog) {
        QCOMPARE(control<QPushButton>(*dialog, QStringLiteral("butXCoSign"))->text(),
                 QStringLiteral("&Cancel Note"));
        // The default cosigner taken first, as a user might before changing their mind.
        QTest::keyClick(control<QLineEdit>(*dialog, QStringLiteral("edtCoSign")), Qt::Key_Return);
        if (how == QLatin1String("button"))
            QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("butXCoSign")), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(control<QLineEdit>(*dialog, QStringLiteral("edtCoSign")), Qt::Key_Escape);
        else
            dialog->close();
    });
    submit(w, QStringLiteral("NURSESIG2"));
    QVERIFY(liveNotes().isEmpty());
    // Kept, marked deleted, with the state before it.
    QCOMPARE(server.rows("SELECT status FROM notes"), QStringList{"deleted"});
    // note_versions keeps the state a note had before a change. The single row shows that the
    // deletion was the only change recorded, and that it was made to an unsigned note.
    QCOMPARE(server.rows("SELECT status FROM note_versions"), QStringList{"unsigned"});
    // Deleting the note does not give the buttons back, so cancelling the cosigner does not open
    // the way to another note in this window.
    QVERIFY(!control<QPushButton>(w, QStringLiteral("btnInterimNote"))->isEnabled());
    // Nothing is left to ask about when the window closes.
    w.close();
    // Holds for the whole test: neither the deletion nor the closing asked or reported anything.
    QVERIFY(boxes.boxes().isEmpty());
}

void TestNotesFiling::anEscapedProviderChoiceChoosesNobody() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w));
    TfrmCosign dialog(&w);
    QString taken;
    answerModal<TfrmCosign>([&](TfrmCosign *shown) {
        QTest::keyClicks(control<QLineEdit>(*shown, QStringLiteral("edtCoSign")), QStringLiteral("prov"));
        QTest::keyClick(control<QLineEdit>(*shown, QStringLiteral("edtCoSign")), Qt::Key_Return);
        // Read before Escape is pressed. It proves that a provider had been taken, so the empty
        // CosignerIEN at the end means the choice was dropped and not that none was ever made.
        taken = shown->CosignerIEN;
        QTest::keyClick(control<QLineEdit>(*shown, QStringLiteral("edtCoSign")), Qt::Key_Escape);
    });
    // The call lasts as long as the dialog is open. It returns "1" here although nobody was
    // chosen, so CosignerIEN is what tells whether there is a provider to order for.
    QCOMPARE(dialog.PrepareCosigner(TfrmCosign::CosignOrder), QStringLiteral("1"));
    QCOMPARE(taken, QStringLiteral("101"));
    // Nobody was chosen, so no order is placed in anyone's name.
    QVERIFY(dialog.CosignerIEN.isEmpty());
    QVERIFY(boxes.boxes().isEmpty());
}

void TestNotesFiling::aCosignerMustBeSomeoneListed() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, nurse));
    w.show();
    openInterimNote(w);
    // The two answers are used in the order they are queued: the first for the empty field, the
    // second for a name that matches nobody.
    boxes.answer(MessageButton::Ok, QStringLiteral("No cosigner is selected."));
    boxes.answer(
        MessageButton::Ok,
        QStringLiteral("Unrecognized selection.\r\nPlease click on the provider who will cosign your note."));
    bool stayed = false;
    answerModal<TfrmCosign>([&](TfrmCosign *dialog) {
        control<QLineEdit>(*dialog, QStringLiteral("edtCoSign"))->clear();
        // The dialog keeps this button disabled until a provider has been taken. Enabling it by
        // hand gets the click through to the checks made behind the button, and it is done again
        // after the typing below for the same reason.
        control<QPushButton>(*dialog, QStringLiteral("butCoSign"))->setEnabled(true);
        QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("butCoSign")), Qt::LeftButton);
        // A name nobody on the list has.
        QTest::keyClicks(control<QLineEdit>(*dialog, QStringLiteral("edtCoSign")), QStringLiteral("zzzz"));
        control<QPushButton>(*dialog, QStringLiteral("butCoSign"))->setEnabled(true);
        QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("butCoSign")), Qt::LeftButton);
        // Noted before the cancel click closes the dialog: two refused choices must leave it open
        // for another try.
        stayed = dialog->isVisible();
        QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("butXCoSign")), Qt::LeftButton);
    });
    submit(w, QStringLiteral("NURSESIG2"));
    QVERIFY(stayed);
    QVERIFY(boxes.allAnswersUsed());
    QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Select Cosigner"));
    QCOMPARE(boxes.boxes().value(1).caption, QStringLiteral("Select Cosigner"));
    // Having no cosigner may be stored as NULL or as empty text, and the condition gives 1 for
    // either. The status is deleted because the dialog was finally left by its cancel button.
    QCOMPARE(server.rows("SELECT status, cosigner_duz IS NULL OR cosigner_duz = '' FROM notes"),
             QStringList{"deleted|1"});
}

void TestNotesFiling::aNoteThatCannotBeFiledSaysWhy_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("status");
    // With the note gone, filing already stops at the cosigner step, which explains a caption
    // about cosigners for a provider who needs none.
    QTest::newRow("deleted at another workstation")
        << QStringLiteral("delete") << QStringLiteral("Problem Assigning Cosigner")
        << QStringLiteral("deleted");
    QTest::newRow("signature code no longer the user's")
        << QStringLiteral("code") << QStringLiteral("Note Not Signed") << QStringLiteral("unsigned");
}

void TestNotesFiling::aNoteThatCannotBeFiledSaysWhy() {
    QFETCH(QString, change);
    QFETCH(QString, caption);
    QFETCH(QString, status);
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w));
    w.show();
    openInterimNote(w);
    submit(w, QStringLiteral("PROVSIG1"));
    const QString ien = liveNotes().value(0);
    QVERIFY(!ien.isEmpty());
    if (change == QLatin1String("delete")) {
        // A second connection with its own sign-on stands in for the other workstation. It deletes
        // the note on the server, and the window is not told of it before it closes.
        ServerSession other;
        QVERIFY2(other.open(server.port(), QStringLiteral("DEMOPROV1"), QStringLiteral("PROVIDER#1")),
                 qPrintable(other.error()));
        QCOMPARE(other.value(QStringLiteral("DQN DELETE RECORD"), {ien}), QStringLiteral("0"));
        other.close();
    } else {
        // Filing reads the code from this field again, so changing it after the note was created
        // with the right code is enough to make the signing fail.
        control<QLineEdit>(w, QStringLiteral("edtSigDC"))->setText(QStringLiteral("NOTMYCODE"));
    }
    boxes.answer(MessageButton::Yes, fileQuestion);
    // Queued without a text because the explanation differs between the rows; its caption is
    // checked below instead. It is the second box, after the question about filing, hence
    // value(1).
    boxes.answer(MessageButton::Ok);
    w.close();
    QVERIFY(boxes.allAnswersUsed());
    QCOMPARE(boxes.boxes().value(1).caption, caption);
    QCOMPARE(server.rows("SELECT status FROM notes WHERE ien = " + ien), QStringList{status});
}

void TestNotesFiling::refusedCreationKeepsTheEditor() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w));
    w.show();
    openInterimNote(w);
    // The chart's lock is given up (as the Utilities page can), so the server refuses the note.
    ReleaseRecordLock(patient);
    // Taken before the submission, so that the comparison below shows the refusal left the user's
    // text untouched.
    const QString text = control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->toPlainText();
    boxes.answer(MessageButton::Ok);
    submit(w, QStringLiteral("PROVSIG1"));
    QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Note Not Created"));
    QCOMPARE(boxes.boxes().value(0).text,
             QStringLiteral("This workstation no longer holds the lock on the chart; nothing was filed."));
    QVERIFY(liveNotes().isEmpty());
    QCOMPARE(server.rows("SELECT count(*) FROM notes"), QStringList{"0"});
    QVERIFY(control<QGroupBox>(w, QStringLiteral("gbxDC"))->isVisible());
    QCOMPARE(control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->toPlainText(), text);
    // After a successful creation this button is disabled. Here it must stay enabled, since no
    // note exists yet.
    QVERIFY(control<QPushButton>(w, QStringLiteral("btnInterimNote"))->isEnabled());
}

void TestNotesFiling::orderingProviderIsAskedOfAUserWithoutTheKeys() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w));
    // The demo provider holds PROVIDER but neither QXES nor QXELSE, so lab orders need a provider
    // chosen; with none chosen the dialog stays.
    TfrmCosign dialog(&w);
    QString caption, cancel;
    boxes.answer(MessageButton::Ok, QStringLiteral("No Pharmacist selected."));
    answerModal<TfrmCosign>([&](TfrmCosign *shown) {
        caption = shown->windowTitle();
        cancel = control<QPushButton>(*shown, QStringLiteral("butXCoSign"))->text();
        // Enabled by hand, as nobody has been chosen. The click then meets the dialog's own check,
        // which answers with the "Need Pharmacist" box.
        control<QPushButton>(*shown, QStringLiteral("butCoSign"))->setEnabled(true);
        QTest::mouseClick(control<QPushButton>(*shown, QStringLiteral("butCoSign")), Qt::LeftButton);
        QVERIFY(shown->isVisible());
        QTest::mouseClick(control<QPushButton>(*shown, QStringLiteral("butXCoSign")), Qt::LeftButton);
    });
    QCOMPARE(dialog.PrepareCosigner(TfrmCosign::CosignOrder), QStringLiteral("1"));
    // CosignOrder changes the wording of the same dialog. For a note it is headed "Choose a
    // Co-signer:" and its cancel button reads "&Cancel Note".
    QCOMPARE(caption, QStringLiteral("Choose a Provider for the Order(s)."));
    QCOMPARE(cancel, QStringLiteral("&Cancel Order"));
    QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Need Pharmacist"));
    QVERIFY(dialog.CosignerIEN.isEmpty());
    QVERIFY(boxes.allAnswersUsed());
}

void TestNotesFiling::closingAsksWhetherToFileTheNote_data() {
    // The button is stored as a plain int, and QFETCH has to name the same type as the column.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("status");
    QTest::newRow("yes files and signs it") << int(MessageButton::Yes) << "signed";
    QTest::newRow("no deletes it") << int(MessageButton::No) << "deleted";
}

void TestNotesFiling::closingAsksWhetherToFileTheNote() {
    QFETCH(int, answer);
    QFETCH(QString, status);
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w));
    w.show();
    openInterimNote(w);
    submit(w, QStringLiteral("PROVSIG1"));
    QCOMPARE(liveNotes().size(), 1);
    boxes.answer(answer, fileQuestion);
    w.close();
    QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("File Progress Note?"));
    QCOMPARE(server.rows("SELECT status FROM notes"), QStringList{status});
}

void TestNotesFiling::aTimedOutWindowLeavesTheNoteUnsigned() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w));
    w.show();
    openInterimNote(w);
    submit(w, QStringLiteral("PROVSIG1"));
    QCOMPARE(liveNotes().size(), 1);
    // Five idle minutes and the unanswered countdown pass in a moment; no question holds the
    // window open.
    Clock::setTimerSpeed(1000);
    // Started anew after the speed is changed, so that the idle time is counted at the new speed.
    // Five minutes are 300 seconds, or 0.3 seconds at a speed of 1000, well within the five
    // seconds QTRY_VERIFY waits by default while it keeps handling events.
    RestartInactivityTimer();
    QTRY_VERIFY(!w.isVisible());
    // The speed applies to the clock as a whole and not to this window, so it is put back to
    // normal.
    Clock::setTimerSpeed(1);
    QVERIFY(boxes.boxes().isEmpty());
    // Timing out is neither of the two answers to the question on closing: the note is not signed,
    // though a valid code had been given, and it is not deleted either.
    QCOMPARE(server.rows("SELECT status FROM notes"), QStringList{"unsigned"});
}

void TestNotesFiling::aNoteChangedElsewhereIsReported_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    // Shared by two rows, since cancelling the cosigner and answering No on closing both try to
    // delete the note and meet the same refusal.
    const QString deletion = QStringLiteral("Unable to delete note: A signed note cannot be deleted.");
    QTest::newRow("cosigner chosen") << "choose"
                                     << "Problem Identifying Cosigner"
                                     << "Unrecognized co-signer.\r\nPlease check in Medrix for the status of "
                                        "this note.";
    QTest::newRow("cosigner cancelled") << "cancel"
                                        << "Deletion not Permitted" << deletion;
    QTest::newRow("not filed on closing") << "close"
                                          << "Deletion not Permitted" << deletion;
}

// The note is signed at another workstation while this one still has it open: what this window
// then asks of the server is refused, and the user is told instead of the note silently staying.
void TestNotesFiling::aNoteChangedElsewhereIsReported() {
    QFETCH(QString, step);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    // The nurse gets the cosigner dialog, which leaves a moment between creation and choice for
    // the note to change. The provider gets no dialog, so for that row the note is changed between
    // submitting and closing.
    QVERIFY(start(w, step == QLatin1String("close") ? provider : nurse));
    w.show();
    openInterimNote(w);
    const QString signElsewhere = QStringLiteral("UPDATE notes SET status = 'signed'");
    if (step != QLatin1String("close")) {
        answerModal<TfrmCosign>([&](TfrmCosign *dialog) {
            QCOMPARE(server.exec(signElsewhere), QString());
            // Queued while the dialog is open and before the click that brings up the message, as
            // that click does not return until the box is answered.
            boxes.answer(MessageButton::Ok, text);
            if (step == QLatin1String("choose")) {
                QTest::keyClick(control<QLineEdit>(*dialog, QStringLiteral("edtCoSign")), Qt::Key_Return);
                QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("butCoSign")), Qt::LeftButton);
            } else {
                QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("butXCoSign")),
                                  Qt::LeftButton);
            }
        });
        submit(w, QStringLiteral("NURSESIG2"));
    } else {
        submit(w, QStringLiteral("PROVSIG1"));
        QCOMPARE(liveNotes().size(), 1);
        QCOMPARE(server.exec(signElsewhere), QString());
        // No asks for the deletion, which the server refuses for a signed note. The second answer
        // is for the box that reports this.
        boxes.answer(MessageButton::No, fileQuestion);
        boxes.answer(MessageButton::Ok, text);
        w.close();
    }
    // The report is the last box in each row: the second on closing, where the question comes
    // first, and the only one in the cosigner rows.
    QCOMPARE(boxes.boxes().value(boxes.boxes().size() - 1).caption, caption);
    QVERIFY(boxes.allAnswersUsed());
    // Whatever was tried, the note keeps the state it was given elsewhere.
    QCOMPARE(server.rows("SELECT status FROM notes"), QStringList{"signed"});
}

// Supplies main(), which creates the application object the widgets need and runs the class. The
// .moc file is included after it because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestNotesFiling)
#include "tst_notes_filing.moc"
