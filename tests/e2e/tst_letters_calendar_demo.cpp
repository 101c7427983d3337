// The patient's dosing calendar as a new user prints it on the demo: the window started against a
// live anticoag-server, the dose changed on "New Flow Sheet Entry", the completed-visit letter
// composed on the "Exit" page and saved as a PDF with its calendar, or the calendar alone, and
// each day of the calendar read back from the file.
#include "Clock.h"
#include "Controls.h"
#include "DemoChartServer.h"
#include "LetterFields.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "PdfText.h"
#include "Screenshot.h"
#include "WorkstationFormats.h"
#include "fAnticoagulator.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList Weekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Sends the next report to a PDF through "Output Options" and the file dialog, under the name the
// dialog proposes; `pdf` receives the file's path.
void SaveNextReportAsPdf(QString &pdf) {
    answerModalWidget([](QWidget *w) { return w->objectName() == u"frmReportOutput"; },
                      [](QWidget *dialog) {
                          dialog->findChild<QRadioButton *>("rbPdf")->setChecked(true);
                          qobject_cast<QDialog *>(dialog)->accept();
                      });
    answerModal<QFileDialog>([&pdf](QFileDialog *files) {
        auto *name = files->findChild<QLineEdit *>("fileNameEdit");
        if (QTest::qWaitFor([name] { return name && !name->text().isEmpty(); }))
            pdf = files->directory().filePath(name->text());
        static_cast<QDialog *>(files)->accept();
    });
}

// The week as the dosing box shows it after the change: each weekday's tablets as a letter writes
// them and its milligrams, Sunday first.
struct ShownWeek {
    QStringList tablets;
    QStringList milligrams;
};

// What the calendar's cell of `date` must say for this week, a first day held and a test day.
QString ExpectedCell(const ShownWeek &week, QDate date, QDate heldTo, QDate testDay) {
    const int day = date.dayOfWeek() % 7;
    QString cell = date <= heldTo ? QStringLiteral("No warfarin")
                                  : week.tablets[day] + u' ' + week.milligrams[day] + QStringLiteral(" mg");
    if (date == testDay)
        cell += QStringLiteral(" INR test");
    return cell;
}

// Every day from `first` to `last` in its own cell on the PDF's page `page` (from 1), as
// `expected` says; the first failing day is named.
void CompareCalendarCells(const QString &pdf, int page, QDate first, QDate last,
                          const std::function<QString(QDate)> &expected) {
    QList<PdfWord> words;
    for (const PdfWord &word : PdfWords(pdf))
        if (word.page == page)
            words << word;
    // A day and the next in one row give the column; a day and the same weekday below, the row.
    const QDate left = first.dayOfWeek() == 6 ? first.addDays(1) : first;
    const auto leftCell = CalendarDateWord(words, left);
    const auto rightCell = CalendarDateWord(words, left.addDays(1));
    const auto belowCell = CalendarDateWord(words, left.addDays(7));
    QVERIFY2(leftCell && rightCell && belowCell, "the calendar's first days are not on the page");
    const double column = rightCell->centre() - leftCell->centre();
    const double row = belowCell->y - leftCell->y;
    QVERIFY(column > 0 && row > 0);
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        const auto cell = CalendarDateWord(words, date);
        QVERIFY2(cell, qPrintable(date.toString(Qt::ISODate) + " is not on the calendar"));
        QCOMPARE(CalendarCellText(words, *cell, column, row), expected(date));
    }
    QVERIFY2(!CalendarDateWord(words, last.addDays(1)), "the calendar goes on after the INR test");
}

} // namespace

class TestLettersCalendarDemo : public QObject {
    Q_OBJECT
    DemoChartServer server;
    QTemporaryDir home;

    // Raymond Holloway, of the north clinic: 2 mg tablets.
    bool open(TfrmAnticoagulate &w) {
        if (!server.startWindow(w, QStringLiteral("1005"), QStringLiteral("DEMOPROV1;PROVIDER#1")))
            return false;
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
    // "Change daily dosing": Monday's tablets typed anew, the change accepted; the week as the
    // boxes then show it.
    static ShownWeek changeMondayTo(TfrmAnticoagulate &w, const char *tablets) {
        ShownWeek week;
        auto *entry = control<QWidget>(w, "tsNewFSEntry");
        auto *change = control<QPushButton>(w, "tsNewFSEntry/btnDD");
        auto *monday = control<QLineEdit>(w, "tsNewFSEntry/edtCTMon");
        if (!entry || !change || !monday)
            return week;
        control<QAction>(w, "mnuViewNewFS")->trigger();
        change->click();
        monday->setFocus(Qt::TabFocusReason);
        monday->selectAll();
        QTest::keyClicks(monday, tablets);
        change->click();
        for (const QString &day : Weekdays) {
            week.tablets << LetterTabletText(control<QLineEdit>(*entry, "edtCT" + day)->text());
            week.milligrams << control<QLineEdit>(*entry, "edtCM" + day)->text();
        }
        return week;
    }
    // The "Exit" page as the visit is finished: a comment, the next draw, no encounter data, and
    // the completed-visit letter with a medication change open.
    static void openTheLetter(TfrmAnticoagulate &w, QDate nextDraw) {
        control<QPlainTextEdit>(w, "memNewComments")->setPlainText(QStringLiteral("Dose changed"));
        showPage(w, QStringLiteral("tsExit"));
        control<QDateEdit>(w, "dtpNextDraw")->setDate(nextDraw);
        control<QCheckBox>(w, "ckbNoGVX")->setChecked(true);
        control<QPushButton>(w, "btnCV")->click();
        control<QRadioButton>(w, "rbMC")->click();
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void letterWithItsCalendar();
    void calendarAlone();
};

void TestLettersCalendarDemo::initTestCase() {
    if (ServerProcess::program().isEmpty())
        QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
    QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
    // The PDF is proposed in the user's documents folder: one of the test's own.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
}

void TestLettersCalendarDemo::init() {
    QVERIFY2(server.restorePristineCopy(), qPrintable(server.error()));
    // The visit's own INR, drawn this morning.
    QCOMPARE(server.exec("INSERT INTO lab_results (patient_ien, test, value, collected) VALUES (1005, 'INR', "
                         "'3.4', '" +
                         QDateTime(Clock::today(), QTime(8, 5)).toString(Qt::ISODate) + "')"),
             QString());
}

void TestLettersCalendarDemo::cleanup() {
    DemoChartServer::signOff();
}

// The dose changed, the dose held today, the letter printed to PDF with its calendar as the
// second page; the visit is then completed, and the box is ticked at the next visit.
void TestLettersCalendarDemo::letterWithItsCalendar() {
    MessageBoxResponder boxes; // fails the test on any box
    const QDate today = Clock::today();
    const QDate nextDraw = today.addDays(14);
    QString pdf;
    ShownWeek week;
    {
        TfrmAnticoagulate w;
        QVERIFY(open(w));
        REQUIRE_CONTROL(calendarWithLetter, QCheckBox, w, "ckbCalendar");
        REQUIRE_CONTROL(calendar, QPushButton, w, "btnCalendar");
        REQUIRE_CONTROL(letter, QPushButton, w, "btnCVL");
        QVERIFY(!calendarWithLetter->isChecked());
        week = changeMondayTo(w, "2.5");
        QCOMPARE(week.tablets.value(1), QStringLiteral("2½"));
        QCOMPARE(week.milligrams.value(1), QStringLiteral("5"));
        openTheLetter(w, nextDraw);
        control<QCheckBox>(w, "ckbHold")->click();
        QTest::keyClicks(control<QLineEdit>(w, "edtHold"), "1");
        // Until the letter says what the first days are, there is no calendar of them.
        QVERIFY(!calendar->isEnabled());
        letter->click();
        QVERIFY(calendar->isEnabled());
        QTest::mouseClick(calendarWithLetter, Qt::LeftButton);
        QVERIFY(calendarWithLetter->isChecked());
        saveScreenshot(&w, QStringLiteral("exit_calendar_with_letter"));

        SaveNextReportAsPdf(pdf);
        letter->click();
        QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
        QCOMPARE(QFileInfo(pdf).fileName(),
                 "Visit letter - HOLLOWAY,RAYMOND - " + today.toString(Qt::ISODate) + ".pdf");

        QTest::mouseClick(control<QPushButton>(w, "btnComplete"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
    QStringList pages = PdfPages(pdf);
    for (QString &page : pages)
        page = page.simplified();
    const QString held = "Please HOLD (do not take any Warfarin (Coumadin)) as you were directed on " +
                         WorkstationFormats::longDate(today) + ". Then continue with the schedule below.";
    QVERIFY2(pages.value(0).contains(held), qPrintable(pages.value(0)));
    QVERIFY(pages.value(0).contains("Tablets " + week.tablets.join(u' ')));
    QVERIFY2(pages.value(1).contains("Warfarin calendar for Mr. RAYMOND HOLLOWAY"),
             qPrintable(pages.value(1)));
    QVERIFY(pages.value(1).contains("Using 2 mg warfarin (Coumadin) tablets"));
    QVERIFY(pages.value(2).isEmpty());
    CompareCalendarCells(pdf, 2, today, nextDraw,
                         [&](QDate date) { return ExpectedCell(week, date, today, nextDraw); });
    QProcess::execute(
        "pdftoppm",
        {"-png", "-r", "60", pdf, QCoreApplication::applicationDirPath() + "/screenshots/calendar_demo_pdf"});

    // The visit filed the changed week, Monday's 5 mg among its doses.
    QCOMPARE(server
                 .rows("SELECT daily_doses FROM flowsheet_entries WHERE patient_ien = 1005 ORDER BY "
                       "entry_number DESC LIMIT 1")
                 .value(0)
                 .section(u'|', 1, 1),
             QStringLiteral("5"));
    TfrmAnticoagulate again;
    QVERIFY(open(again));
    QVERIFY(control<QCheckBox>(again, "ckbCalendar")->isChecked());
}

// "Dosing calendar" prints the calendar alone, with the visit's day as the letter's "Take" sets it.
void TestLettersCalendarDemo::calendarAlone() {
    MessageBoxResponder boxes;
    const QDate today = Clock::today();
    const QDate nextDraw = today.addDays(10);
    TfrmAnticoagulate w;
    QVERIFY(open(w));
    const ShownWeek week = changeMondayTo(w, "1.5");
    openTheLetter(w, nextDraw);
    control<QCheckBox>(w, "ckbTake")->click();
    QTest::keyClicks(control<QLineEdit>(w, "edtTake"), "3");
    control<QPushButton>(w, "btnCVL")->click();
    QString pdf;
    SaveNextReportAsPdf(pdf);
    control<QPushButton>(w, "btnCalendar")->click();
    QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
    QCOMPARE(QFileInfo(pdf).fileName(),
             "Dosing calendar - HOLLOWAY,RAYMOND - " + today.toString(Qt::ISODate) + ".pdf");
    QStringList pages = PdfPages(pdf);
    QVERIFY2(pages.value(0).simplified().contains("Warfarin calendar for Mr. RAYMOND HOLLOWAY"),
             qPrintable(pages.value(0)));
    QVERIFY(pages.value(1).trimmed().isEmpty());
    CompareCalendarCells(pdf, 1, today, nextDraw, [&](QDate date) {
        return date == today ? QStringLiteral("3 6 mg")
                             : ExpectedCell(week, date, today.addDays(-1), nextDraw);
    });
    // The letter is still there to be printed.
    QVERIFY(control<QWidget>(w, "gbxCA")->isVisible());
}

QTEST_MAIN(TestLettersCalendarDemo)
#include "tst_letters_calendar_demo.moc"
