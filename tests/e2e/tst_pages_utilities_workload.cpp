// The clinic workload queries of the "Utilities" page as a clinic lead runs them on the demo
// server: the percent in goal, the 45-day load with its chart, the patients lost to follow-up,
// and a result saved as a PDF through the report engine, read back as text.
#include "Clock.h"
#include "Controls.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "QXNet.h"
#include "Screenshot.h"
#include "ServerProcess.h"
#include "Trpcb.h"
#include "WorkstationFormats.h"
#include "fAnticoagulator.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include <sqlite3.h>

namespace {

// A patient of the demo's main clinic whose chart opens without a question.
const QString MainClinicPatient = QStringLiteral("D=1103");
// Goes unescaped into a regular expression, an SQL string and the start of a file name below, so
// the name must hold no regex signs and no single quote.
const QString MainClinic = QStringLiteral("ANTICOAGULATION MAIN");

// Blank lines are dropped, so a trailing newline adds no entry and first() and last() are real
// rows. An empty box gives an empty list, on which first() must not be called.
QStringList shownLines(const QPlainTextEdit *box) {
    return box->toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

// The "-" makes pdftotext write to its standard output instead of a file beside the PDF. If it
// can't be run, the returned text is the reason, which then shows up in the caller's failed
// comparison.
QString pdfText(const QString &path) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", path, "-"});
    // False both when the program could not be started and when it needs more than 20 seconds.
    if (!pdftotext.waitForFinished(20000))
        return "pdftotext did not run: " + pdftotext.errorString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// Runs a statement on the server's database as a site would; the database's error, empty when it ran.
QString changeStore(ServerProcess &on, const QString &statement) {
    // SQLite hands out a handle even when opening fails, which is why the message can be read from
    // it and why it is closed on both paths.
    sqlite3 *db = nullptr;
    QString fault;
    // The statement runs only on a database that opened. The message is copied before the close,
    // because it belongs to the handle.
    if (sqlite3_open(on.databasePath().toUtf8().constData(), &db) != SQLITE_OK ||
        sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fault = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return fault;
}

} // namespace

// One server on the demo data serves the tests that only read. A test that needs another date or a
// changed database starts its own, so the order of the tests does not matter. Each test opens its
// own window, while the broker is shared by all of them.
class TestUtilitiesWorkload : public QObject {
    Q_OBJECT
    ServerProcess server;
    // Stands in for the user's home, so saved files and settings stay out of the real one; the
    // directory is removed with the test object.
    QTemporaryDir home;

    // Signs on to the given server, opens the window on the main clinic's patient and turns to the
    // Utilities page. It answers false instead of asserting, so that the caller's QVERIFY ends the
    // test itself and not just this helper.
    bool start(TfrmAnticoagulate &w, ServerProcess &on) {
        // Set before FormCreate is given the host and port, so that no one has to type the codes.
        SharedBroker()->SetAccessVerifyCodes("DEMOPROV1;PROVIDER#1");
        if (!w.FormCreate({"S=127.0.0.1", "P=" + QString::number(uint(on.port())), MainClinicPatient}))
            return false;
        w.show();
        // The heading takes the focus after a query, which needs the window to be the active one.
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w))
            return false;
        showPage(w, QStringLiteral("tsSTAT"));
        return true;
    }

private slots:
    void initTestCase();
    // Qt Test calls this after every test and every data row. The next window may belong to a
    // server on another port, so the shared broker must not keep the old connection.
    void cleanup() { SharedBroker()->SetConnected(false); }
    void percentInGoalOfTheDemoClinic();
    void percentInGoalWithNoActivity();
    void clinicLoadWithItsChart();
    void patientsLostToFollowUp();
    void resultSavedAsPdf();
    void aRefusedQueryShowsTheServersReason_data();
    void aRefusedQueryShowsTheServersReason();
};

// A failure here makes Qt Test skip all the tests, so a missing server is reported once.
void TestUtilitiesWorkload::initTestCase() {
    if (ServerProcess::program().isEmpty())
        QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
    QVERIFY2(server.start(), qPrintable(server.error()));
    // Both variables are set before any window exists and before the documents path is asked for,
    // since QStandardPaths reads them at each call. The second also keeps a desktop's own folder
    // settings from pointing Documents elsewhere.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    // A fresh home has no documents folder, and a file can't be saved in one that isn't there.
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
}

void TestUtilitiesWorkload::percentInGoalOfTheDemoClinic() {
    TfrmAnticoagulate w;
    QVERIFY(start(w, server));
    // Nothing waits after the click: the query runs inside it, and the panels must be filled when
    // it returns.
    control<QPushButton>(w, QStringLiteral("btnPercent"))->click();
    QVERIFY(!control<QWidget>(w, QStringLiteral("pnlPercent"))->isHidden());
    QVERIFY(control<QWidget>(w, QStringLiteral("pnlList"))->isHidden());
    // Checks the wording and not the figure: "ANTICOAGULATION MAIN: 67% Last 30 days." matches,
    // the "No Activity" heading does not.
    const QRegularExpression heading("^" + MainClinic + ": \\d{1,3}% Last 30 days\\.$");
    QVERIFY2(heading.match(control<QLabel>(w, QStringLiteral("lblPercentHeading"))->text()).hasMatch(),
             qPrintable(control<QLabel>(w, QStringLiteral("lblPercentHeading"))->text()));
    QCOMPARE(QApplication::focusWidget(), control<QLabel>(w, QStringLiteral("lblPercentHeading")));
    const QString notAtGoal = control<QPlainTextEdit>(w, QStringLiteral("memNotAtGoal"))->toPlainText();
    for (const char *name : {"PRZYBYLSKI,WALTER", "ABERNATHY,LOUISE", "MCALLISTER,DOUGLAS"})
        QVERIFY2(notAtGoal.contains(QString::fromLatin1(name)), qPrintable(notAtGoal));
    // She is a patient of this clinic, as the lost to follow-up test shows, so her absence proves
    // that the box does not simply name everyone.
    QVERIFY2(!notAtGoal.contains("FERREIRA,ANA"), qPrintable(notAtGoal));
    QVERIFY(!saveScreenshot(&w, "utilities_percent_in_goal").isEmpty());
}

// A server whose today is long after every visit of the demo.
void TestUtilitiesWorkload::percentInGoalWithNoActivity() {
    // The date is fixed when a server starts, so the shared one can't be used here.
    ServerProcess later;
    const QString farAhead = Clock::today().addYears(2).toString(Qt::ISODate);
    QVERIFY2(later.start({"--today", farAhead}), qPrintable(later.error()));
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, later));
    // The field is left as the page opens with it; its 30 is the number the heading must repeat.
    QCOMPARE(control<QLineEdit>(w, QStringLiteral("edtPercentDays"))->text(), QStringLiteral("30"));
    control<QPushButton>(w, QStringLiteral("btnPercent"))->click();
    QCOMPARE(control<QLabel>(w, QStringLiteral("lblPercentHeading"))->text(),
             MainClinic + ": No Activity Last 30 days.");
    QCOMPARE(control<QPlainTextEdit>(w, QStringLiteral("memNotAtGoal"))->toPlainText(), QString());
}

// Reads each line as a date, blanks and a count, then checks the chart against those lines: its
// length, its total and the place of one bar.
void TestUtilitiesWorkload::clinicLoadWithItsChart() {
    TfrmAnticoagulate w;
    QVERIFY(start(w, server));
    control<QPushButton>(w, QStringLiteral("btnLoad"))->click();
    QVERIFY(control<QWidget>(w, QStringLiteral("pnlPercent"))->isHidden());
    QVERIFY(!control<QWidget>(w, QStringLiteral("pnlList"))->isHidden());
    QCOMPARE(control<QLabel>(w, QStringLiteral("lblListHeading"))->text(),
             MainClinic + ": Forty-five Day Clinic Load");
    QVERIFY(!control<QLabel>(w, QStringLiteral("lblListColumns"))->isHidden());
    const QStringList lines = shownLines(control<QPlainTextEdit>(w, QStringLiteral("memList")));
    // Walter Przybylski and Douglas McAllister come back on the same day.
    QString busiest;
    // The text after the last blank is the count; text that is no number counts as 0. When several
    // days qualify, the last one is kept, and any of them would do.
    for (const QString &line : lines)
        if (line.section(u' ', -1).toInt() >= 2)
            busiest = line;
    QVERIFY2(!busiest.isEmpty(), qPrintable(lines.join(u'\n')));

    // One bar a day from the first booked day to the last, the bars adding up to the lines.
    const auto *bars = qobject_cast<QBarSeries *>(
        control<QChartView>(w, QStringLiteral("chtLoad"))->chart()->series().value(0));
    // Null when the chart has no series or one of another kind, so this must come before the bars
    // are read.
    QVERIFY(bars);
    const QBarSet *set = bars->barSets().value(0);
    QVERIFY(!control<QChartView>(w, QStringLiteral("chtLoad"))->isHidden());
    const auto first = WorkstationFormats::parseShortDate(lines.first().section(u' ', 0, 0));
    const auto last = WorkstationFormats::parseShortDate(lines.last().section(u' ', 0, 0));
    // Both dates must have parsed before they are dereferenced below.
    QVERIFY(first && last);
    // Both ends count: from the 3rd to the 14th is 11 days apart, which makes 12 bars.
    QCOMPARE(set->count(), int(first->daysTo(*last)) + 1);
    // A day without a line has to be a bar of zero, or the two sums would differ.
    int charted = 0, listed = 0;
    for (int i = 0; i < set->count(); ++i)
        charted += int(set->at(i));
    for (const QString &line : lines)
        listed += line.section(u' ', -1).toInt();
    QCOMPARE(charted, listed);
    const auto busiestDay = WorkstationFormats::parseShortDate(busiest.section(u' ', 0, 0));
    QVERIFY(busiestDay);
    // A bar's index is its distance from the first day: with the first on the 3rd, the 6th is bar
    // 3. Equal totals alone would not notice bars that were shifted.
    QCOMPARE(int(set->at(int(first->daysTo(*busiestDay)))), busiest.section(u' ', -1).toInt());
    QVERIFY(!saveScreenshot(&w, "utilities_clinic_load").isEmpty());
}

void TestUtilitiesWorkload::patientsLostToFollowUp() {
    TfrmAnticoagulate w;
    QVERIFY(start(w, server));
    // Both panels show, the percent in goal asked before emptied.
    control<QPushButton>(w, QStringLiteral("btnPercent"))->click();
    // Without this the later check for an empty heading would prove nothing, as the heading might
    // never have been filled.
    QVERIFY(!control<QLabel>(w, QStringLiteral("lblPercentHeading"))->text().isEmpty());
    control<QLineEdit>(w, QStringLiteral("edtLostDays"))->setText("60");
    control<QPushButton>(w, QStringLiteral("btnLost"))->click();
    QVERIFY(!control<QWidget>(w, QStringLiteral("pnlPercent"))->isHidden());
    QVERIFY(!control<QWidget>(w, QStringLiteral("pnlList"))->isHidden());
    QCOMPARE(control<QLabel>(w, QStringLiteral("lblPercentHeading"))->text(), QString());
    QCOMPARE(control<QPlainTextEdit>(w, QStringLiteral("memNotAtGoal"))->toPlainText(), QString());
    QCOMPARE(control<QLabel>(w, QStringLiteral("lblListHeading"))->text(),
             MainClinic + ": Patients Lost to Follow-Up");
    QVERIFY(control<QLabel>(w, QStringLiteral("lblListColumns"))->isHidden());
    QVERIFY(control<QChartView>(w, QStringLiteral("chtLoad"))->isHidden());
    const QString lost = control<QPlainTextEdit>(w, QStringLiteral("memList"))->toPlainText();
    QVERIFY2(lost.contains("TAKAHASHI,KENJI"), qPrintable(lost));
    // Discharged, and of the other clinic: neither is this clinic's to follow up.
    QVERIFY2(!lost.contains("VANCE,ELEANOR"), qPrintable(lost));
    QVERIFY2(!lost.contains("OYELARAN,FEMI"), qPrintable(lost));
    QVERIFY(!saveScreenshot(&w, "utilities_lost_to_follow_up").isEmpty());

    // Over the last day or so nobody has been seen, so Ana Ferreira counts too; over a long
    // stretch everyone has, and the list says so.
    control<QLineEdit>(w, QStringLiteral("edtLostDays"))->setText("1");
    control<QPushButton>(w, QStringLiteral("btnLost"))->click();
    QVERIFY(control<QPlainTextEdit>(w, QStringLiteral("memList"))->toPlainText().contains("FERREIRA,ANA"));
    // The comparison is with the whole list, so the sentence must stand alone, with no names left
    // from the query before.
    control<QLineEdit>(w, QStringLiteral("edtLostDays"))->setText("999");
    control<QPushButton>(w, QStringLiteral("btnLost"))->click();
    QCOMPARE(shownLines(control<QPlainTextEdit>(w, QStringLiteral("memList"))),
             QStringList{"No patient lost to follow-up noted"});
}

void TestUtilitiesWorkload::resultSavedAsPdf() {
    TfrmAnticoagulate w;
    QVERIFY(start(w, server));
    // There is nothing to print until a query has given a result.
    QVERIFY(!control<QPushButton>(w, QStringLiteral("btnPrintResults"))->isEnabled());
    control<QPushButton>(w, QStringLiteral("btnLoad"))->click();
    QVERIFY(control<QPushButton>(w, QStringLiteral("btnPrintResults"))->isEnabled());
    const QStringList lines = shownLines(control<QPlainTextEdit>(w, QStringLiteral("memList")));
    QVERIFY(!lines.isEmpty());

    // Filled by the file dialog's handler while the print button's click is still running. It
    // stays empty if no name is ever proposed, and the check that the file exists then fails.
    QString pdf;
    // Both answers are set up before the click, which opens modal dialogs and does not return
    // until they close. This one picks PDF as the output, which leads on to the file dialog
    // answered next.
    answerModalWidget([](QWidget *dialog) { return dialog->objectName() == u"frmReportOutput"; },
                      [](QWidget *dialog) {
                          dialog->findChild<QRadioButton *>("rbPdf")->setChecked(true);
                          qobject_cast<QDialog *>(dialog)->accept();
                      });
    answerModal<QFileDialog>([&pdf](QFileDialog *files) {
        auto *name = files->findChild<QLineEdit *>("fileNameEdit");
        // The proposed name may appear a little after the dialog does, so it is waited for. The
        // object name is that of Qt's own file dialog, not of a native one.
        if (QTest::qWaitFor([name] { return name && !name->text().isEmpty(); }))
            pdf = files->directory().filePath(name->text());
        // QFileDialog makes accept() protected; through QDialog it is public, and the virtual call
        // still reaches the file dialog's version.
        static_cast<QDialog *>(files)->accept();
    });
    control<QPushButton>(w, QStringLiteral("btnPrintResults"))->click();
    QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
    QVERIFY2(QFileInfo(pdf).fileName().startsWith("Clinic workload - " + MainClinic), qPrintable(pdf));
    // The layout's runs of blanks are not the page's, and "fi" may come back as its ligature.
    const QString text = pdfText(pdf).normalized(QString::NormalizationForm_KC).simplified();
    // Both sides have their runs of blanks and line ends folded to one blank, so a row matches
    // however widely the page spaces its date and count.
    for (const QString &expected :
         QStringList{"Lakeside Anticoagulation Clinic", MainClinic + ": Forty-five Day Clinic Load",
                     "Date / Total Patients"} +
             lines)
        QVERIFY2(text.contains(expected.simplified()), qPrintable(expected + "\nnot in:\n" + text));
    // A picture of the first page for someone to look at. The exit code is ignored, so a machine
    // without pdftoppm still passes.
    QProcess::execute("pdftoppm",
                      {"-png", "-r", "60", "-singlefile", pdf,
                       QCoreApplication::applicationDirPath() + "/screenshots/utilities_clinic_load_pdf"});
}

// Each value is the object name of a button. The body changes the database, so every row gets a
// new server.
void TestUtilitiesWorkload::aRefusedQueryShowsTheServersReason_data() {
    QTest::addColumn<QString>("query");
    QTest::newRow("percent in goal") << "btnPercent";
    QTest::newRow("45-day load") << "btnLoad";
    QTest::newRow("lost to follow-up") << "btnLost";
}

// The window's clinic taken off the server while the window is open (its number given to another).
void TestUtilitiesWorkload::aRefusedQueryShowsTheServersReason() {
    QFETCH(QString, query);
    ServerProcess gone;
    QVERIFY2(gone.start(), qPrintable(gone.error()));
    TfrmAnticoagulate w;
    QVERIFY(start(w, gone));
    // The window opened while the clinic was number 1 and goes on asking for that number, which no
    // longer exists. Doing this before start() would not give the same case.
    QCOMPARE(changeStore(gone, "UPDATE clinics SET ien = 77 WHERE name = '" + MainClinic + "'"), QString());
    MessageBoxResponder boxes;
    // Queued before the click, because the message box holds the click until it is answered.
    boxes.answer(MessageButton::Ok);
    control<QPushButton>(w, query)->click();
    QVERIFY(boxes.allAnswersUsed());
    // value(0) gives an empty record when no box came up, so the test fails with a message instead
    // of crashing.
    const QString shown = boxes.boxes().value(0).text;
    QVERIFY2(shown.contains("There is no clinic 1."), qPrintable(shown));
    QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Clinic Workload"));
    QCOMPARE(control<QPlainTextEdit>(w, QStringLiteral("memNotAtGoal"))->toPlainText(), QString());
    QCOMPARE(control<QPlainTextEdit>(w, QStringLiteral("memList"))->toPlainText(), QString());
    // Which half holds depends on the button: the load hides the percent panel, while the other
    // two queries may leave it showing, with no heading.
    QVERIFY(control<QLabel>(w, QStringLiteral("lblPercentHeading"))->text().isEmpty() ||
            control<QWidget>(w, QStringLiteral("pnlPercent"))->isHidden());
    QVERIFY(!control<QPushButton>(w, QStringLiteral("btnPrintResults"))->isEnabled());
    const auto *bars = qobject_cast<QBarSeries *>(
        control<QChartView>(w, QStringLiteral("chtLoad"))->chart()->series().value(0));
    // No query has succeeded in this window, so the chart has its set but no bars.
    QCOMPARE(bars->barSets().value(0)->count(), 0);
}

QTEST_MAIN(TestUtilitiesWorkload)
#include "tst_pages_utilities_workload.moc"
