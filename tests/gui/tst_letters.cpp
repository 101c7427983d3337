// The patient letters of the "Exit" page in the main window, without a server: opening, the
// medication-change options and their sentences, closing, and the printed letter itself as a PDF
// a clinic would send, read back as text.
#include "Clock.h"
#include "Controls.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "LetterBoxes.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "NewEntryPage.h"
#include "NoteEditorGroup.h"
#include "PatientBanner.h"
#include "QXCtrls.h"
#include "ReportEngine.h"
#include "ReportStatusWindow.h"
#include "Screenshot.h"
#include "fAnticoagulator.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The calendar the letters are checked against. 22 December 2026 is a Tuesday and the next draw
// falls 14 days later, also a Tuesday, so the weekday names in the expected sentences hold for
// these dates alone; moving a date means changing the sentences too.
const QDate Today(2026, 12, 22);
const QDate NextDraw(2027, 1, 5);
const QString NoFutureDate = "You must select a future Return Date to send a Letter.";

// The letter controls of the "Exit" page, found by name inside their panel.
struct LetterControls {
    explicit LetterControls(const QWidget &window) : panel(::control<QWidget>(window, "pnlLetterBoxes")) {}
    // Hides the free function of the same name, so the call inside needs the leading `::`. The
    // search starts at the panel, which keeps a control of the same name elsewhere in the window
    // from being picked up.
    template <class T> T *control(const char *name) const {
        return ::control<T>(*panel, QString::fromLatin1(name));
    }
    // Must stay the first member: the initializers below run in declaration order and look their
    // controls up through this pointer.
    QWidget *panel;
    QPushButton *btnCAClose = control<QPushButton>("btnCAClose");
    QPushButton *btnCV = control<QPushButton>("btnCV");
    QPushButton *btnCVL = control<QPushButton>("btnCVL");
    QPushButton *btnMA = control<QPushButton>("btnMA");
    QPushButton *btnMAPrint = control<QPushButton>("btnMAPrint");
    QCheckBox *ckbCAInclInst = control<QCheckBox>("ckbCAInclInst");
    QCheckBox *ckbHold = control<QCheckBox>("ckbHold");
    QCheckBox *ckbJustSee = control<QCheckBox>("ckbJustSee");
    QCheckBox *ckbMAInclInst = control<QCheckBox>("ckbMAInclInst");
    QCheckBox *ckbTake = control<QCheckBox>("ckbTake");
    QDateEdit *dtpMA = control<QDateEdit>("dtpMA");
    QLineEdit *edtHold = control<QLineEdit>("edtHold");
    QLineEdit *edtTake = control<QLineEdit>("edtTake");
    QGroupBox *gbxCA = control<QGroupBox>("gbxCA");
    QGroupBox *gbxMA = control<QGroupBox>("gbxMA");
    QLabel *lblNewApptDate = control<QLabel>("lblNewApptDate");
    QPlainTextEdit *memCL = control<QPlainTextEdit>("memCL");
    QPlainTextEdit *memMA = control<QPlainTextEdit>("memMA");
    QWidget *pnlLetters = control<QWidget>("pnlLetters");
    QWidget *pnlMC = control<QWidget>("pnlMC");
    QRadioButton *rbMC = control<QRadioButton>("rbMC");
    QRadioButton *rbNoMC = control<QRadioButton>("rbNoMC");
};

// The shipped report files, as the build installs them beside the program.
QString ShippedReports() {
    // The path is looked up from the test's source folder. The closing slash is needed because the
    // report's file name is put straight after the folder, as the messages expected in
    // reportErrors show.
    return QFileInfo(QFINDTESTDATA("../../src/letters/reports/CVisit.rav")).absolutePath() + u'/';
}

// A patient of the north clinic seen today, on 2.5 mg tablets with half tablets on two days.
// These tests run without a server, so the clinic's letter parameters, the patient and the INR in
// force, which start-up would read from the server, are set on the window's visit session
// directly; everything after is done through the controls. The same letter against the demo
// server is tst_letters_demo's.
void FillVisit(TfrmAnticoagulate &w, const QString &reportFolder) {
    w.VisitSession.Params.ReportFolder = reportFolder;
    w.VisitSession.Params.ClinicAddress1 = "North County Anticoagulation Clinic";
    w.VisitSession.Params.ClinicAddress2 = "77 Pinecrest Avenue";
    w.VisitSession.Params.ClinicAddress3 = "Millbrook, ME 04998";
    w.VisitSession.Params.LetterClinicName = "North County Anticoagulation Clinic";
    w.VisitSession.Params.LetterHeading = "Dear Patient,";
    w.VisitSession.Params.ClinicPhone = "207-555-0150";
    w.VisitSession.Params.ClinicFax = "207-555-0151";
    w.VisitSession.Params.LetterSignerName = "Demo Provider, PharmD";
    w.VisitSession.Params.LetterSignerTitle = "Anticoagulation Clinic";
    w.VisitSession.Params.AppointmentTimeSetting = "2";
    w.VisitSession.Session.PatientName = "LEE,ANN";
    w.VisitSession.Session.LetterName = "Ms. ANN LEE";
    w.VisitSession.Session.ProviderName = "PROVIDER,DEMO";
    // The value and the date of the last INR, which the printed letter spells out as "2.4 taken on
    // Tuesday, December 15, 2026". The banner is given the same pair in the next statement because
    // this assignment does not touch it.
    w.VisitSession.Inr = {"2.4", "12/15/26"};
    control<TPatientBanner>(w, "pnlTop")->ShowLastInr("2.4", "12/15/26");
    auto *dosing = findControl<QWidget>(w, "tsNewFSEntry");
    // The tablet strength the milligram boxes below are worked out from; the letter names it as
    // "using a 2.5 mg tablet".
    control<TQXComboBox>(*dosing, "cboPS")->setText("2.5");
    const QStringList tablets{"1", "1.5", "1", "1", "1.5", "1", "1"};
    const char *days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // The two arrays run in step from Sunday. Monday, for example, puts "1.5" in edtCTMon and 1.5
    // x 2.5 = "3.75" in edtCMMon; the week comes to 8 tablets, or 20 mg. A change here also
    // changes the "Tablets" and "Milligrams" rows expected in completedVisitLetterAsPdf.
    for (int day = 0; day < 7; ++day) {
        findControl<QLineEdit>(*dosing, QStringLiteral("edtCT") + days[day])->setText(tablets[day]);
        findControl<QLineEdit>(*dosing, QStringLiteral("edtCM") + days[day])
            ->setText(QString::number(tablets[day].toDouble() * 2.5));
    }
    control<QDateEdit>(w, "dtpNextDraw")->setDate(NextDraw);
    // The earlier appointment, a week before today. missedAppointmentLetter expects this date, not
    // the new draw date set above, in the missed-appointment box.
    findControl<TLetterBoxes>(w, "pnlLetterBoxes")->ShowStoredNextDraw(QDate(2026, 12, 15));
    // The letter controls sit on this page. A widget on a page that is not current cannot take the
    // focus, so the focus checks in the tests rely on this step.
    findControl<QTabWidget>(w, "pcMain")->setCurrentWidget(findControl<QWidget>(w, "tsExit"));
}

// That visit on the screen, the window active.
bool ShowVisit(TfrmAnticoagulate &w, const QString &reportFolder = ShippedReports()) {
    FillVisit(w, reportFolder);
    w.show();
    // An application without an active window has no focus widget, so the tests that compare
    // QApplication::focusWidget() need this wait to succeed. They check the result and stop if the
    // window does not become active.
    return QTest::qWaitForWindowActive(&w);
}

// Chooses where the letter goes in "Output Options"; a PDF is saved under the name the file
// dialog proposes, which `proposed` receives.
void AnswerOutputOptions(const QString &choiceName, QString *proposed = nullptr) {
    // To be called before the click that opens the dialog: the dialog is modal, so the click does
    // not return until it has been answered. The dialog is recognised by its object name.
    // `choiceName` has to be the name of one of its radio buttons, or empty to cancel.
    answerModalWidget([](QWidget *w) { return w->objectName() == u"frmReportOutput"; },
                      [choiceName](QWidget *dialog) {
                          if (choiceName.isEmpty()) {
                              qobject_cast<QDialog *>(dialog)->reject();
                              return;
                          }
                          dialog->findChild<QRadioButton *>(choiceName)->setChecked(true);
                          saveScreenshot(dialog, "letters_output_options");
                          qobject_cast<QDialog *>(dialog)->accept();
                      });
    // Without `proposed` just the options dialog is answered. A caller that goes on to a preview,
    // or wants to type its own file name, sets up the answer to that second dialog itself.
    if (!proposed)
        return;
    answerModal<QFileDialog>([proposed](QFileDialog *files) {
        // The dialog fills in its proposal once it has read its folder.
        auto *name = files->findChild<QLineEdit *>("fileNameEdit");
        // If no proposal turns up in time, `proposed` keeps its old value and the caller's
        // comparison of the path fails. The string has to outlive the dialog, as it is written
        // through the pointer while the dialog runs.
        if (QTest::qWaitFor([name] { return name && !name->text().isEmpty(); }))
            *proposed = files->directory().filePath(name->text());
        // QFileDialog keeps accept() protected. It is public in QDialog and virtual, so the call
        // through the base class still runs the file dialog's own version and saves under the name
        // shown.
        static_cast<QDialog *>(files)->accept();
    });
}

// Asked for again at every call, because initTestCase moves the home folder; a constant set at
// program start would hold the real user's folder.
QString Documents() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The text of a PDF, with words set side by side kept on one line and a form feed after each page.
// A failed run gives back its reason as the text, so a later search for a sentence fails and
// prints that reason.
QString PdfText(const QString &path) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path, "-"});
    if (!pdftotext.waitForFinished(20000))
        return "pdftotext did not run: " + pdftotext.errorString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

// Qt Test runs initTestCase once, and init and cleanup around every test and every row of its
// data. A slot ending in _data supplies the rows for the slot of the same name without that
// ending.
class TestLetters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aFutureReturnDateIsNeeded_data();
    void aFutureReturnDateIsNeeded();
    void completedVisitLetterAsPdf();
    void noMedChangeInThePreview();
    void holdWithoutDaysStops();
    void theActionWaitsForAnOption();
    void panelBoxesExcludeOneAnother();
    void includeInNoteWaitsForAnEmptyNote();
    void closingResetsTheLetter_data();
    void closingResetsTheLetter();
    void missedAppointmentLetter();
    void missedAppointmentCancelledIsStillMissed();
    void fiveLinesOfInstructions();
    void reportErrors_data();
    void reportErrors();
    void aLetterNotWrittenStaysOpen_data();
    void aLetterNotWrittenStaysOpen();
    void aLongLetterGoesOnOverThePages();

private:
    // Exists as soon as the test object does, so its path can be used in initTestCase, and is
    // deleted with its contents at the end. It is shared by the tests, so the files they write
    // there need names of their own.
    QTemporaryDir folder;
};

// The letters are proposed in the user's documents folder: one of the test's own.
void TestLetters::initTestCase() {
    // Both variables are set before the documents folder is first asked for. The second one
    // matters because a user's configuration can point the documents folder somewhere else than
    // below the home folder.
    qputenv("HOME", folder.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", folder.filePath("config").toUtf8());
    // The new home is empty, so the folder the letters are saved in has to be made here.
    QVERIFY(QDir().mkpath(Documents()));
}

void TestLetters::init() {
    // Gives each test the same morning, so that "today" in the letters, the file names and the
    // check for a future return date does not depend on when the tests are run.
    Clock::setNow(QDateTime(Today, QTime(10, 0)));
}

void TestLetters::cleanup() {
    // Runs after a failed test as well, so the fixed time does not outlast the test that used it.
    Clock::resetNow();
}

// Today is the boundary and counts as not in the future, for both letters; the third row lies
// clearly before it, on 19 December.
void TestLetters::aFutureReturnDateIsNeeded_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("nextDraw");
    QTest::newRow("completed visit, draw today") << "btnCV" << Today;
    QTest::newRow("missed appointment, draw today") << "btnMA" << Today;
    QTest::newRow("completed visit, draw past") << "btnCV" << Today.addDays(-3);
}

void TestLetters::aFutureReturnDateIsNeeded() {
    QFETCH(QString, button);
    QFETCH(QDate, nextDraw);
    TfrmAnticoagulate w;
    QVERIFY(ShowVisit(w));
    control<QDateEdit>(w, "dtpNextDraw")->setDate(nextDraw);
    MessageBoxResponder boxes;
    // Set up before the click, since the message box is modal and has to be answered while the
    // click is still running.
    boxes.answer(1, NoFutureDate);
    REQUIRE_CONTROL(open, QPushButton, w, button);
    open->click();
    QCOMPARE(boxes.boxes().value(0).caption, "Invalid Return Date for Letter");
    QCOMPARE(boxes.boxes().value(0).flags, 48);
    // isHidden() tells whether the box itself is hidden, whatever its parents are, which is what
    // the open and closed states of a letter come down to: one of the two boxes shown in place of
    // pnlLetters.
    QVERIFY(LetterControls(w).gbxCA->isHidden());
    QVERIFY(LetterControls(w).gbxMA->isHidden());
    QVERIFY(!LetterControls(w).pnlLetters->isHidden());
    // The refusal leads the user to the date to be corrected. The comparison is retried because a
    // focus change can arrive a little after the click.
    QTRY_COMPARE(QApplication::focusWidget(), findControl<QDateEdit>(w, "dtpNextDraw"));
}

void TestLetters::completedVisitLetterAsPdf() {
    TfrmAnticoagulate w;
    QVERIFY(ShowVisit(w));
    const LetterControls letters(w);
    letters.btnCV->click();
    QVERIFY(!letters.gbxCA->isHidden());
    QVERIFY(letters.pnlLetters->isHidden());
    QTRY_COMPARE(QApplication::focusWidget(), letters.rbMC);
    letters.rbMC->click();
    QVERIFY(!letters.pnlMC->isHidden());
    QVERIFY(letters.memCL->isHidden());
    // The change options are on show now, but none is chosen, so there is nothing to compose.
    QVERIFY(!letters.btnCVL->isEnabled());
    letters.ckbHold->click();
    QTest::keyClicks(letters.edtHold, "23"); // one character only
    QCOMPARE(letters.edtHold->text(), "2");
    QCOMPARE(letters.btnCVL->text(), "&OK");
    QCOMPARE(letters.btnCVL->width(), 75);
    // The first of two clicks on the same button. While it reads "&OK" it composes the sentence
    // from the options and shows it for editing; once it reads "&Preview/Print" a click puts the
    // letter out.
    letters.btnCVL->click();
    // A hold of 2 days counts today as the first: 22 December "and the next day".
    const QString sentence =
        "Please HOLD (do not take any Warfarin (Coumadin)) as you were directed on "
        "Tuesday, December 22, 2026 and the next day.  Then continue with the schedule below.";
    // The composed sentence ends in a line break, so text added at the end starts on a line of its
    // own. In the stored instructions that break has become "\r\n".
    QCOMPARE(letters.memCL->toPlainText(), sentence + "\n");
    QVERIFY(!letters.memCL->isHidden());
    QCOMPARE(letters.btnCVL->text(), "&Preview/Print");
    QVERIFY(letters.btnCVL->width() >= 90);
    // The caption shows whole.
    QVERIFY(letters.btnCVL->width() > letters.btnCVL->fontMetrics().horizontalAdvance("Preview/Print"));
    letters.memCL->moveCursor(QTextCursor::End);
    letters.memCL->insertPlainText("Eat your greens as before.");
    saveScreenshot(&w, "letters_completed_visit_box");

    QString pdf;
    // Both dialogs are answered inside the next click, so `pdf` holds the proposed path as soon as
    // the click returns.
    AnswerOutputOptions("rbPdf", &pdf);
    letters.btnCVL->click();
    // The proposal is made up of the kind of letter, the patient's name as the session holds it
    // and today's date with the year first.
    QCOMPARE(pdf, Documents() + "/Visit letter - LEE,ANN - 2026-12-22.pdf");
    QVERIFY(QFile::exists(pdf));
    // The note and the flowsheet entry that quote the letter need a server; without one the visit's
    // instructions are read where the visit keeps them for both.
    QCOMPARE(w.VisitSession.Visit.PatientInstructions,
             QStringList{sentence + "\r\nEat your greens as before."});
    QVERIFY(letters.gbxCA->isHidden());
    QVERIFY(!letters.pnlLetters->isHidden());
    // The window may not be active again yet after the file dialog; its focus is set all the same.
    QTRY_COMPARE(w.focusWidget(), letters.btnCV);

    // Runs of spaces and line breaks become single spaces, so a sentence is found even where the
    // letter wraps it, and the columns of the dosing table read as plain rows.
    const QString text = PdfText(pdf).simplified();
    for (const QString &expected :
         {QString("North County Anticoagulation Clinic"), QString("Ms. ANN LEE"),
          QString("December 22, 2026"),
          QString("as you were directed on Tuesday, December 22, 2026 and the next day."),
          QString("Eat your greens as before."),
          QString("Your last INR was 2.4 taken on Tuesday, December 15, 2026"),
          QString("Your weekly Warfarin (Coumadin) dose is (using a 2.5 mg tablet):"),
          QString("Sunday Monday Tuesday Wednesday Thursday Friday Saturday"),
          QString("Tablets 1 1½ 1 1 1½ 1 1"), QString("Milligrams 2.5 mg 3.75 mg"),
          QString("Your next INR is due on Tuesday, January 5, 2027 in the morning."),
          QString("Demo Provider, PharmD"), QString("Please contact us if you have any questions")})
        QVERIFY2(text.contains(expected), qPrintable(expected + "\nnot in:\n" + text));
    // A copy to look at: the letter's first page as a picture.
    QProcess::execute("pdftoppm",
                      {"-png", "-r", "60", "-singlefile", pdf,
                       QCoreApplication::applicationDirPath() + "/screenshots/letters_visit_pdf"});
}

void TestLetters::noMedChangeInThePreview() {
    TfrmAnticoagulate w;
    QVERIFY(ShowVisit(w));
    const LetterControls letters(w);
    letters.btnCV->click();
    // This option needs no details, so its sentence appears at once and the button skips the "&OK"
    // stage.
    letters.rbNoMC->click();
    QCOMPARE(letters.memCL->toPlainText(),
             "Please do not make any changes in your weekly dosages.  Continue weekly "
             "schedule as below.");
    QVERIFY(letters.btnCVL->isEnabled());
    QCOMPARE(letters.btnCVL->text(), "&Preview/Print");
    // Filled in while the preview is open and compared after the click below, which returns once
    // the preview has been closed.
    QString title;
    int pages = 0;
    // Two dialogs follow one click: the choice of output first, then the preview. Both answers
    // have to be waiting before the button is pressed.
    AnswerOutputOptions("rbPreview");
    answerModal<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
        title = preview->windowTitle();
        preview->resize(760, 900);
        auto *shown = preview->findChild<QPrintPreviewWidget *>();
        // The preview lays its pages out after it has opened, so the count is waited for before it
        // is read.
        QTRY_VERIFY(shown && shown->pageCount() > 0);
        pages = shown->pageCount();
        saveScreenshot(preview, "letters_report_preview");
        preview->reject();
    });
    letters.btnCVL->click();
    QCOMPARE(title, "Report Preview");
    QCOMPARE(pages, 1);
}

void TestLetters::holdWithoutDaysStops() {
    TfrmAnticoagulate w;
    QVERIFY(ShowVisit(w));
    const LetterControls letters(w);
    letters.btnCV->click();
    letters.rbMC->click();
    letters.ckbHold->click();
    MessageBoxResponder boxes;
    boxes.answer(1, "Please indicate number of days to hold Warfarin (Coumadin).");
    // Hold is chosen but the number of days is empty. The click ends at the message, and the
    // button stays at "&OK" with no sentence shown, so the days can still be filled in.
    letters.btnCVL->click();
    QCOMPARE(boxes.boxes().value(0).caption, "Hold Interval Needed");
    QCOMPARE(letters.btnCVL->text(), "&OK");
    QVERIFY(letters.memCL->isHidden());
}

// A letter composed before any option is chosen would announce a change of dosing nobody entered.
void TestLetters::theActionWaitsForAnOption() {
    TfrmAnticoagulate w;
    QVERIFY(ShowVisit(w));
    const LetterControls letters(w);
    letters.btnCV->click();
    // Neither choice is made beforehand when the letter opens; the user has to pick one.
    QVERIFY(!letters.rbMC->isChecked());
    QVERIFY(!letters.rbNoMC->isChecked());
    QCOMPARE(letters.btnCVL->text(), "&OK");
    QVERIFY(!letters.btnCVL->isEnabled());
    // click() on a disabled button does nothing, so the checks below show that no sentence is
    // composed this way.
    letters.btnCVL->click();
    QVERIFY(letters.memCL->isHidden());
    QVERIFY(letters.memCL->toPlainText().isEmpty());
    // "&Meds Changed" alone chooses no instruction yet.
    letters.rbMC->click();
    QVERIFY(!letters.btnCVL->isEnabled());
}

void TestLetters::panelBoxesExcludeOneAnother() {
    TfrmAnticoagulate w;
    QVERIFY(ShowVisit(w));
    const LetterControls letters(w);
    letters.btnCV->click();
    letters.rbMC->click();
    letters.ckbHold->click();
    letters.edtHold->setText("3");
    // Checking one option takes back the other together with its days: the "3" typed for the hold
    // must not find its way into a letter about extra doses.
    letters.ckbTake->click();
    QVERIFY(!letters.ckbHold->isChecked());
    QCOMPARE(letters.edtHold->text(), "");
    QVERIFY(letters.btnCVL->isEnabled());
    QVERIFY(letters.ckbCAInclInst->isEnabled());
    letters.ckbTake->click(); // unchecked: nothing to compose
    QVERIFY(!letters.btnCVL->isEnabled());
    QVERIFY(!letters.ckbCAInclInst->isEnabled());
    letters.ckbJustSee->click();
    QVERIFY(letters.btnCVL->isEnabled());
    letters.btnCVL->click();
    QVERIFY(letters.memCL->toPlainText().startsWith("There is a ***CHANGE*** to your weekly Warfarin"));
    // Taking the option back after its sentence was composed still disables the button, but the
    // box for including the instructions stays available. That differs from the same step before
    // composing, a few lines up, where both are disabled.
    letters.ckbJustSee->click();
    QVERIFY(!letters.btnCVL->isEnabled());
    QVERIFY(letters.ckbCAInclInst->isEnabled());
}

void TestLetters::includeInNoteWaitsForAnEmptyNote() {
    TfrmAnticoagulate w;
    QVERIFY(ShowVisit(w));
    const LetterControls letters(w);
    QPlainTextEdit *note = findControl<QPlainTextEdit>(w, "gbxDC/memDCnote");
    // Written before the letter is opened. Text in the note keeps the instructions from being
    // included, whichever dosing option is chosen, while the letter itself can still be printed.
    note->setPlainText("Patient seen for discharge.");
    letters.btnCV->click();
    letters.rbNoMC->click();
    QVERIFY(letters.btnCVL->isEnabled());
    QVERIFY(!letters.ckbCAInclInst->isEnabled());
    letters.rbMC->click();
    letters.ckbJustSee->click();
    QVERIFY(!letters.ckbCAInclInst->isEnabled());
    // Emptied, the note takes the instructions again.
    note->clear();
    // The note has just been emptied; the check after this click expects the box to be available
    // once another option is chosen.
    letters.ckbHold->click();
    QVERIFY(letters.ckbCAInclInst->isEnabled());
}

// The two choices come back differently when the letter is reopened, which is why each has its
// row.
void TestLetters::closingResetsTheLetter_data() {
    QTest::addColumn<bool>("medsChanged");
    QTest::newRow("meds changed") << true;
    QTest::newRow("no med change") << false;
}

void TestLetters::closingResetsTheLetter() {
    QFETCH(bool, medsChanged);
    TfrmAnticoagulate w;
    QVERIFY(ShowVisit(w));
    const LetterControls letters(w);
    letters.btnCV->click();
    if (medsChanged) {
        letters.rbMC->click();
        letters.ckbTake->click();
        letters.edtTake->setText("2");
        // Composes the sentence, so that the letter is closed in its second stage and has to
        // return to "&OK".
        letters.btnCVL->click();
    } else {
        letters.rbNoMC->click();
    }
    letters.btnCAClose->click();
    QVERIFY(letters.gbxCA->isHidden());
    QVERIFY(!letters.pnlLetters->isHidden());
    QTRY_COMPARE(QApplication::focusWidget(), letters.btnCV);
    letters.btnCV->click();
    // "&Meds Changed" is still chosen on reopening and its panel is open, but the options in it
    // are cleared. "No change" is not kept, so after that choice neither button is checked.
    QCOMPARE(letters.rbMC->isChecked(), medsChanged);
    QVERIFY(!letters.rbNoMC->isChecked());
    QCOMPARE(letters.pnlMC->isHidden(), !medsChanged);
    QVERIFY(letters.memCL->isHidden());
    // With changed medication the old sentence may remain in the hidden text box; what counts
    // there is that it is not shown. Without a change the text must be gone.
    QVERIFY(letters.memCL->toPlainText().isEmpty() || medsChanged);
    QVERIFY(!letters.ckbTake->isChecked());
    QCOMPARE(letters.edtTake->text(), "");
    QCOMPARE(letters.btnCVL->text(), "&OK");
    // No option is in force again: the letter waits for one.
    QVERIFY(!letters.btnCVL->isEnabled());
    QVERIFY(letters.ckbCAInclInst->isEnabled());
}

void TestLetters::missedAppointmentLetter() {
    TfrmAnticoagulate w;
    QVERIFY(ShowVisit(w));
    const LetterControls letters(w);
    letters.btnMA->click();
    QVERIFY(!letters.gbxMA->isHidden());
    QVERIFY(letters.gbxCA->isHidden());
    // The missed date is the appointment stored earlier, while the new one below comes from the
    // return date of this visit, 5 January, written short as 01/05/27.
    QCOMPARE(letters.dtpMA->date(), QDate(2026, 12, 15));
    QCOMPARE(letters.lblNewApptDate->text(), "01/05/27");
    QTRY_COMPARE(QApplication::focusWidget(), letters.dtpMA);
    letters.memMA->setFocus();
    QTest::keyClicks(letters.memMA, "Bring your pill bottles.");
    // Typing alone does not make the box available; that happens when the text loses the focus.
    QVERIFY(!letters.ckbMAInclInst->isEnabled());
    letters.dtpMA->setFocus(); // leaving the box with text in it offers the note
    QVERIFY(letters.ckbMAInclInst->isEnabled());
    // The focus ends up on the box just offered, although the line above asked for the date.
    QTRY_COMPARE(QApplication::focusWidget(), letters.ckbMAInclInst);
    saveScreenshot(&w, "letters_missed_appointment_box");

    QString pdf;
    AnswerOutputOptions("rbPdf", &pdf);
    letters.btnMAPrint->click();
    QCOMPARE(pdf, Documents() + "/Missed appointment letter - LEE,ANN - 2026-12-22.pdf");
    QVERIFY(QFile::exists(pdf));
    // Filed only with the visit, which needs a server: read where the visit keeps it.
    QCOMPARE(w.VisitSession.Visit.ShowCode, 3);
    QCOMPARE(w.VisitSession.Visit.PatientInstructions, QStringList{"Bring your pill bottles."});
    QVERIFY(letters.gbxMA->isHidden());
    QTRY_COMPARE(w.focusWidget(), letters.btnMA);
    const QString text = PdfText(pdf).simplified();
    for (const QString &expected :
         {QString("missed your appointment with the North County Anticoagulation Clinic on Tuesday, December "
                  "15, 2026"),
          QString("Your new appointment is on Tuesday, January 5, 2027 in the morning."),
          QString("Bring your pill bottles.")})
        QVERIFY2(text.contains(expected), qPrintable(expected + "\nnot in:\n" + text));
}

void TestLetters::missedAppointmentCancelledIsStillMissed() {
    TfrmAnticoagulate w;
    QVERIFY(ShowVisit(w));
    const LetterControls letters(w);
    letters.btnMA->click();
    letters.memMA->setPlainText("Call us.");
    // The empty name cancels the output dialog. The missed appointment and the instructions are
    // recorded all the same, since the patient stayed away whether or not a letter is printed.
    AnswerOutputOptions(QString());
    letters.btnMAPrint->click();
    QCOMPARE(w.VisitSession.Visit.ShowCode, 3);
    QCOMPARE(w.VisitSession.Visit.PatientInstructions, QStringList{"Call us."});
}

void TestLetters::fiveLinesOfInstructions() {
    TfrmAnticoagulate w;
    QVERIFY(ShowVisit(w));
    const LetterControls letters(w);
    letters.btnMA->click();
    letters.memMA->setFocus();
    // In place while the lines are typed, so that a message coming too early is seen by the size
    // check after the loop.
    MessageBoxResponder boxes;
    for (int line = 1; line <= 5; ++line) {
        QTest::keyClicks(letters.memMA, "line " + QString::number(line));
        QTest::keyClick(letters.memMA, Qt::Key_Return);
    }
    QCOMPARE(boxes.boxes().size(), 0);
    // Five returns have left the cursor on a sixth, empty line. Text on it raises no message; the
    // next return does. With that break the document holds seven blocks: six lines of text and an
    // empty one.
    QTest::keyClicks(letters.memMA, "line 6");
    boxes.answer(1, "Space on letter will not accept more than 5 lines of text.");
    QTest::keyClick(letters.memMA, Qt::Key_Return);
    QCOMPARE(boxes.boxes().value(0).caption, "Line Limit Exceded");
    QCOMPARE(letters.memMA->document()->blockCount(), 7); // the line break is still entered
}

// The three ways the report file can fail: missing, unreadable as a report file, and readable but
// without the report the letter asks for. The `%1` stands for the folder, which is new for each
// run.
void TestLetters::reportErrors_data() {
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<QString>("message");
    QTest::newRow("no report file") << QByteArray() << "The report file %1CVisit.rav cannot be opened: ";
    QTest::newRow("not a report file") << QByteArray("<letter/>") << "%1CVisit.rav, line 1: ";
    QTest::newRow("another report") << QByteArray(R"({"reports": {"Other": {"blocks": [{"text": "x"}]}}})")
                                    << "%1CVisit.rav has no report named \"VComp\"; it has Other.";
}

// The site's mistake is named to the user; no letter goes out and the box stays as it was.
void TestLetters::reportErrors() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QTemporaryDir site;
    const QString reportFolder = site.path() + u'/';
    // An empty value leaves the folder without the file. Otherwise the file object goes out of
    // scope at the end of this block, which closes the file and puts its contents on disk before
    // the letter reads it.
    if (!file.isEmpty()) {
        QFile rav(reportFolder + "CVisit.rav");
        QVERIFY(rav.open(QIODevice::WriteOnly));
        rav.write(file);
    }
    TfrmAnticoagulate w;
    QVERIFY(ShowVisit(w, reportFolder));
    const LetterControls letters(w);
    letters.btnCV->click();
    letters.rbNoMC->click();
    MessageBoxResponder boxes;
    // Takes any text; the wording is compared further down. The first two messages end in a reason
    // that the system or the parser supplies, so the test compares just the beginning.
    boxes.answer(1);
    // No answer is set up for "Output Options": the error is expected without that dialog.
    letters.btnCVL->click();
    QVERIFY(boxes.allAnswersUsed());
    QCOMPARE(boxes.boxes().value(0).caption, "Report Error");
    QVERIFY2(boxes.boxes().value(0).text.startsWith(message.arg(reportFolder)),
             qPrintable(boxes.boxes().value(0).text));
}

void TestLetters::aLetterNotWrittenStaysOpen_data() {
    QTest::addColumn<QString>("letter"); // the letter button
    QTest::newRow("completed visit") << "btnCV";
    QTest::newRow("missed appointment") << "btnMA";
}

// A PDF that cannot be written is told by its name; the letter stays open as it was, and a second
// try to a place that can be written puts it out and closes it.
void TestLetters::aLetterNotWrittenStaysOpen() {
    QFETCH(QString, letter);
    const bool visit = letter == u"btnCV";
    TfrmAnticoagulate w;
    QVERIFY(ShowVisit(w));
    const LetterControls letters(w);
    QGroupBox *group = visit ? letters.gbxCA : letters.gbxMA;
    QPushButton *print = visit ? letters.btnCVL : letters.btnMAPrint;
    // The path limits the search to the button on the "Exit" page.
    control<QPushButton>(w, QStringLiteral("tsExit/") + letter)->click();
    if (visit)
        letters.rbNoMC->click();
    else
        QTest::keyClicks(letters.memMA, "Bring your pill bottles.");
    // What the letter said before the failed attempt, composed by the choice in one case and typed
    // in the other, to be compared after it.
    const QString typed = visit ? letters.memCL->toPlainText() : letters.memMA->toPlainText();

    // The folder in this path does not exist, so the file cannot be created.
    const QString unwritable = folder.filePath("no such folder/letter.pdf");
    const auto saveTo = [](const QString &path) {
        AnswerOutputOptions("rbPdf");
        answerModal<QFileDialog>([path](QFileDialog *files) {
            auto *name = files->findChild<QLineEdit *>("fileNameEdit");
            // The path is typed after the dialog has filled in its own proposal; set earlier, it
            // would be overwritten by that proposal.
            if (QTest::qWaitFor([name] { return name && !name->text().isEmpty(); }))
                name->setText(path);
            static_cast<QDialog *>(files)->accept();
        });
    };
    // Stays in force for the second attempt too, for which no answer is set up, so that attempt
    // has to go through without a message.
    MessageBoxResponder boxes;
    boxes.answer(1, "The report could not be written to " + unwritable + ".");
    saveTo(unwritable);
    print->click();
    QVERIFY(boxes.allAnswersUsed());
    QCOMPARE(boxes.boxes().value(0).caption, "Report Error");
    QVERIFY(!group->isHidden());
    // An open letter takes the place of this panel, so its staying hidden shows that the letter
    // was not closed.
    QVERIFY(letters.pnlLetters->isHidden());
    QCOMPARE(visit ? letters.memCL->toPlainText() : letters.memMA->toPlainText(), typed);
    QVERIFY(print->isEnabled());

    const QString written = folder.filePath(letter + ".pdf");
    // Repeated because an answer serves for one dialog, and the second attempt opens both dialogs
    // again.
    saveTo(written);
    print->click();
    QVERIFY(QFile::exists(written));
    QVERIFY(group->isHidden());
    QVERIFY(!letters.pnlLetters->isHidden());
}

// Records what the "Report Status" window says whenever its text is painted.
class ReportStatusRecorder : public QObject {
public:
    // Listening on the application reaches every widget, which is needed because the status window
    // is created and destroyed inside the report run and the test has no hold of it. The filter
    // works from construction to destruction, so the recorder has to exist before the run starts.
    ReportStatusRecorder() { qApp->installEventFilter(this); }
    ~ReportStatusRecorder() override { qApp->removeEventFilter(this); }
    QStringList texts;
    // Becomes null by itself when the window is destroyed, which is how the test can tell after
    // the run that the window has gone.
    QPointer<TReportStatusWindow> window;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The label is picked by its object name and its parent is taken to be the status window
        // itself.
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("lblReportStatus")) {
            auto *status = qobject_cast<TReportStatusWindow *>(watched->parent());
            const QString text =
                status->windowTitle() + QStringLiteral(": ") + static_cast<QLabel *>(watched)->text();
            window = status;
            // A label may be painted more than once with the same words. Repeats in a row are
            // dropped, so three paintings of "Generating page 1" leave one entry.
            if (texts.isEmpty() || texts.last() != text)
                texts << text;
        }
        // The event is passed on, so the label is still painted as usual.
        return false;
    }
};

// A text longer than the room left goes on over the next page, broken between lines, and nothing
// is lost off the bottom; a field the report does not place is no error.
void TestLetters::aLongLetterGoesOnOverThePages() {
    const QString path = folder.filePath("Long.rav");
    QFile rav(path);
    QVERIFY(rav.open(QIODevice::WriteOnly));
    // A report of three blocks: a first line, the field that grows, and a line below it. The last
    // block shows that what follows a broken text is placed after its end on the second page.
    rav.write(R"({"reports": {"Long": {"fields": ["Lines"], "blocks": [
        {"text": "First page"}, {"text": "{Lines}"}, {"above": 5, "text": "After the lines"}]}}})");
    // Closing writes the buffered text out before the engine opens the same file.
    rav.close();
    QStringList lines;
    // Seventy lines are more than one page takes and less than two, which the page count and the
    // two status texts below depend on.
    for (int line = 1; line <= 70; ++line)
        lines << "Line " + QString::number(line);
    MessageBoxResponder boxes; // fails the test on any box
    TReportEngine engine(nullptr);
    engine.SetProjectFile(path);
    QVERIFY(engine.Open());
    engine.SetField("Lines", lines.join("\r\n"));
    engine.SetField("NotPlaced", "anything");
    const QString pdf = folder.filePath("long.pdf");
    // Created right before the run, so its list holds the messages of this run alone.
    ReportStatusRecorder status;
    QVERIFY(engine.WritePdf("Long", pdf));
    // The run said which page it was on, in its own window, and the window went with the run.
    QCOMPARE(status.texts,
             (QStringList{"Report Status: Generating page 1", "Report Status: Generating page 2"}));
    QVERIFY(!status.window);
    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished(20000));
    QVERIFY2(QString::fromUtf8(info.readAllStandardOutput()).simplified().contains("Pages: 2"),
             "the letter is not on two pages");
    // The form feed after each page separates the text, so entry 0 is the first page and entry 1
    // the second.
    const QStringList pages = PdfText(pdf).split(u'\f');
    QVERIFY(pages.value(0).contains("First page"));
    QVERIFY(pages.value(0).contains("Line 1\n"));
    QVERIFY(pages.value(1).contains("Line 70\n"));
    QVERIFY(pages.value(1).contains("After the lines"));
    // Nothing is lost between the pages. (The lines painted past the clip at the foot of the first
    // page are still in the file's text, so a count of each would not tell.)
    const QString all = pages.join(QString());
    for (const QString &line : lines)
        QVERIFY2(all.contains(QRegularExpression("\\b" + line + "\\n")), qPrintable(line));
    QProcess::execute("pdftoppm", {"-png", "-r", "50", pdf,
                                   QCoreApplication::applicationDirPath() + "/screenshots/letters_long"});
    QVERIFY(boxes.boxes().isEmpty());
}

// Supplies main() with a QApplication, which the widgets and the recorder's event filter need, and
// runs the test slots.
QTEST_MAIN(TestLetters)
#include "tst_letters.moc"
