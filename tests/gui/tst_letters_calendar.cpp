// The dosing calendar as the clinic prints it: to a PDF through "Output Options" for a patient of
// the demo clinic, read back cell by cell; beside the letter as its next page; laid out by a
// site's own report file; and the outputs that fail, told by their names.
#include "Clock.h"
#include "DosingCalendar.h"
#include "LetterFields.h"
#include "LetterPrinting.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "PdfText.h"
#include "ReportEngine.h"
#include "SettingsStore.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate Today(2026, 12, 22); // a Tuesday
const QDate NextDraw(2027, 1, 5);
// The demo's first patient after this visit's change: 5 mg tablets, one and a half on Monday and
// Thursday, a half on Saturday, Sunday first.
const QStringList NewWeek{"1", "1.5", "1", "1", "1.5", "1", "0.5"};

QString ShippedReports() {
    return QFileInfo(QFINDTESTDATA("../../src/letters/reports/CVisit.rav")).absolutePath() + u'/';
}

// The demo's main clinic and its first patient.
TLetterSnapshot DemoVisit(const QString &reportFolder) {
    TLetterSnapshot shown;
    TClinicParameters &clinic = shown.clinic;
    clinic.ReportFolder = reportFolder;
    clinic.ClinicAddress1 = "Lakeside Anticoagulation Clinic";
    clinic.ClinicAddress2 = "1200 Harbor Road";
    clinic.ClinicAddress3 = "Lakeside, ME 04999";
    clinic.LetterClinicName = "Lakeside Anticoagulation Clinic";
    clinic.LetterHeading = "Dear Patient,";
    clinic.ClinicPhone = "207-555-0140";
    clinic.ClinicFax = "207-555-0141";
    clinic.LetterSignerName = "Demo Provider, PharmD";
    clinic.AppointmentTimeSetting = "0";
    shown.LetterName = "Mrs. MARGARET A BRENNAN";
    shown.ProviderName = "PROVIDER,DEMO";
    shown.address = {"48 Juniper Lane", "Apt 2", "", "Lakeside, ME 04999"};
    shown.today = Today;
    shown.nextDraw = NextDraw;
    shown.tabletStrength = "5";
    shown.dayTablets = NewWeek;
    shown.dayMilligrams = QStringList{"5", "7.5", "5", "5", "7.5", "5", "2.5"};
    shown.letterText = "Please HOLD (do not take any Warfarin (Coumadin)) today.";
    return shown;
}

TDosingCalendar DemoCalendar(int holdDays = 1, QDate nextDraw = NextDraw) {
    return DosingCalendar({Today, nextDraw, NewWeek, 5, holdDays, {}});
}

// Sends the report to a PDF file at `path` through "Output Options" and the file dialog.
void SaveAsPdf(const QString &path) {
    answerModalWidget([](QWidget *w) { return w->objectName() == u"frmReportOutput"; },
                      [](QWidget *dialog) {
                          dialog->findChild<QRadioButton *>("rbPdf")->setChecked(true);
                          qobject_cast<QDialog *>(dialog)->accept();
                      });
    answerModal<QFileDialog>([path](QFileDialog *files) {
        auto *name = files->findChild<QLineEdit *>("fileNameEdit");
        if (QTest::qWaitFor([name] { return name && !name->text().isEmpty(); }))
            name->setText(path);
        static_cast<QDialog *>(files)->accept();
    });
}

// Pixels of the page close to `colour`.
int PixelsOf(const QImage &page, QColor colour) {
    int count = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green()) +
                    qAbs(pixel.blue() - colour.blue()) <
                24)
                ++count;
        }
    return count;
}

QImage FirstPage(const QString &pdf, const QString &pngBase) {
    QProcess::execute("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf, pngBase});
    return QImage(pngBase + ".png");
}

QString Screenshots() {
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    return folder;
}

} // namespace

class TestLettersCalendar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qputenv("HOME", folder.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", folder.filePath("config").toUtf8());
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
        Clock::setNow(QDateTime(Today, QTime(10, 0)));
    }
    void cleanupTestCase() { Clock::resetNow(); }

    // Every day from the visit to the INR test, read back from the PDF in its own cell: the date,
    // the tablets and milligrams, the held day and the INR day; the heading names the patient,
    // the strength and the clinic's phone.
    void calendarAsPdf() {
        const QString pdf = folder.filePath("calendar.pdf");
        MessageBoxResponder boxes; // fails the test on any box
        TReportEngine engine(nullptr);
        SaveAsPdf(pdf);
        QVERIFY(RunLetterReport(engine, DosingCalendarLetter(DemoVisit(ShippedReports()), DemoCalendar()),
                                "calendar.pdf"));
        const QString text = PdfPages(pdf).value(0).simplified();
        QVERIFY2(text.contains("Warfarin calendar for Mrs. MARGARET A BRENNAN"), qPrintable(text));
        QVERIFY(text.contains("Using 5 mg warfarin (Coumadin) tablets"));
        QVERIFY(text.contains("Tuesday, December 22, 2026 to Tuesday, January 5, 2027"));
        QVERIFY(text.contains("Call Lakeside Anticoagulation Clinic at 207-555-0140"));

        const QList<PdfWord> words = PdfWords(pdf);
        const auto first = CalendarDateWord(words, Today);
        const auto next = CalendarDateWord(words, Today.addDays(1));
        const auto week = CalendarDateWord(words, Today.addDays(7));
        QVERIFY(first && next && week);
        const double column = next->centre() - first->centre();
        const double row = week->y - first->y;
        QVERIFY(column > 0 && row > 0);
        // Sunday first, as the test's week says it.
        const QStringList tablets{"1", "1½", "1", "1", "1½", "1", "½"};
        const QStringList milligrams{"5", "7.5", "5", "5", "7.5", "5", "2.5"};
        for (QDate date = Today; date <= NextDraw; date = date.addDays(1)) {
            const auto cell = CalendarDateWord(words, date);
            QVERIFY2(cell, qPrintable(date.toString()));
            const int day = date.dayOfWeek() % 7;
            QString expected = date == Today ? "No warfarin" : tablets[day] + u' ' + milligrams[day] + " mg";
            if (date == NextDraw)
                expected += " INR test";
            QCOMPARE(CalendarCellText(words, *cell, column, row), expected);
        }
        QCOMPARE(text.count("INR test"), 1);
        const QImage page = FirstPage(pdf, Screenshots() + "/calendar_demo");
        QVERIFY(!page.isNull());
        // The 5 mg tablets in their peach.
        QVERIFY(PixelsOf(page, QColor("#FFCBA4")) > 50);
    }

    // Beside the letter the calendar is its next page, in the one PDF file.
    void withTheLetter() {
        const QString pdf = folder.filePath("letter with calendar.pdf");
        MessageBoxResponder boxes;
        TReportEngine engine(nullptr);
        const TLetterSnapshot shown = DemoVisit(ShippedReports());
        SaveAsPdf(pdf);
        QVERIFY(RunLetterWithCalendar(engine, CompletedVisitLetter(shown),
                                      DosingCalendarLetter(shown, DemoCalendar()), "letter.pdf"));
        QStringList pages = PdfPages(pdf);
        for (QString &page : pages)
            page = page.simplified();
        QVERIFY(pages.value(0).contains("Your weekly Warfarin (Coumadin) dose is (using a 5 mg tablet):"));
        QVERIFY(!pages.value(0).contains("Warfarin calendar for"));
        QVERIFY(pages.value(1).contains("Warfarin calendar for Mrs. MARGARET A BRENNAN"));
        QVERIFY(pages.value(1).contains("INR test"));
        QVERIFY(pages.value(2).isEmpty());
        QProcess::execute("pdftoppm", {"-png", "-r", "60", pdf, Screenshots() + "/calendar_with_letter"});
    }

    // Twelve weeks go over the pages a week at a time, the weekdays above the weeks of every
    // page and the patient's name above those of the pages after the first, and no day is lost.
    void aLongCalendarGoesOnOverThePages() {
        const QString pdf = folder.filePath("long calendar.pdf");
        MessageBoxResponder boxes;
        TReportEngine engine(nullptr);
        const TDosingCalendar calendar = DemoCalendar(0, Today.addDays(84));
        SaveAsPdf(pdf);
        QVERIFY(
            RunLetterReport(engine, DosingCalendarLetter(DemoVisit(ShippedReports()), calendar), "long.pdf"));
        QStringList pages = PdfPages(pdf);
        if (pages.last().trimmed().isEmpty())
            pages.removeLast();
        QVERIFY2(pages.size() >= 2, "twelve weeks on one page");
        for (const QString &page : pages)
            QVERIFY(page.contains("Sunday") && page.contains("Saturday"));
        for (qsizetype p = 1; p < pages.size(); ++p)
            QVERIFY(pages[p].simplified().contains(
                "Warfarin calendar for Mrs. MARGARET A BRENNAN, 5 mg tablets (continued)"));
        const QList<PdfWord> words = PdfWords(pdf);
        for (const TCalendarDay &day : calendar.days)
            QVERIFY2(CalendarDateWord(words, day.date), qPrintable(day.date.toString()));
        QVERIFY(pages.last().contains("INR test"));
        QProcess::execute("pdftoppm", {"-png", "-r", "60", pdf, Screenshots() + "/calendar_twelve_weeks"});
    }

    // A site's own file: its heading and weekday names, and its colour for the strength; a
    // strength it gives no colour is drawn as an outline only.
    void aSitesOwnCalendar_data() {
        QTest::addColumn<QString>("colours");
        QTest::addColumn<bool>("coloured");
        QTest::newRow("5 mg coloured") << R"({"5": "#2060E0", "1": "pink"})" << true;
        QTest::newRow("5 mg without a colour") << R"({"1": "#2060E0"})" << false;
    }
    void aSitesOwnCalendar() {
        QFETCH(QString, colours);
        QFETCH(bool, coloured);
        QTemporaryDir site;
        QFile rav(site.filePath("CVisit.rav"));
        QVERIFY(rav.open(QIODevice::WriteOnly));
        rav.write(QString(R"({"reports": {"VCalendar": {"fields": ["X", "Strength", "phone"], "blocks": [
            {"text": "Calendario de {X}: tabletas de {Strength} mg. Tel. {phone}", "size": 14},
            {"above": 3, "calendar": {"weekdays": ["Dom", "Lun", "Mar", "Mie", "Jue", "Vie", "Sab"],
                                      "rowHeight": 30, "colours": %1}}]}}})")
                      .arg(colours)
                      .toUtf8());
        rav.close();
        const QString pdf =
            folder.filePath(QStringLiteral("site calendar %1.pdf").arg(QTest::currentDataTag()));
        MessageBoxResponder boxes;
        TReportEngine engine(nullptr);
        SaveAsPdf(pdf);
        QVERIFY(RunLetterReport(engine, DosingCalendarLetter(DemoVisit(site.path() + u'/'), DemoCalendar()),
                                "site.pdf"));
        const QString text = PdfPages(pdf).value(0).simplified();
        QVERIFY2(text.contains("Calendario de Mrs. MARGARET A BRENNAN: tabletas de 5 mg. Tel. 207-555-0140"),
                 qPrintable(text));
        QVERIFY(text.contains("Dom Lun Mar Mie Jue Vie Sab"));
        QVERIFY(!text.contains("Sunday"));
        const QImage page = FirstPage(pdf, Screenshots() + "/calendar_site_" + QTest::currentDataTag());
        QVERIFY(!page.isNull());
        QCOMPARE(PixelsOf(page, QColor("#2060E0")) > 50, coloured);
        QCOMPARE(PixelsOf(page, QColor("#FFCBA4")), 0);
    }

    // A PDF that cannot be written is named to the user; so is the lack of a printer.
    void outputsThatFail() {
        MessageBoxResponder boxes;
        const QString unwritable = folder.filePath("no such folder/calendar.pdf");
        boxes.answer(1, "The report could not be written to " + unwritable + ".");
        TReportEngine engine(nullptr);
        const TLetterReport calendar = DosingCalendarLetter(DemoVisit(ShippedReports()), DemoCalendar());
        SaveAsPdf(unwritable);
        QVERIFY(!RunLetterReport(engine, calendar, "calendar.pdf"));
        QVERIFY(boxes.allAnswersUsed());
        QCOMPARE(boxes.boxes().value(0).caption, "Report Error");
        QVERIFY(!QFile::exists(unwritable));

        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this machine has a printer");
        boxes.answer(1,
                     "No printer is set up on this computer, so the report was not printed. Choose \"Save as "
                     "PDF file\" to keep it as a file.");
        answerModalWidget([](QWidget *w) { return w->objectName() == u"frmReportOutput"; },
                          [](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); });
        // A print dialog offering no printer would be no answer: it is closed, and the test sees no message.
        answerModal<QPrintDialog>([](QPrintDialog *dialog) { dialog->reject(); });
        QVERIFY(!RunLetterReport(engine, calendar, "calendar.pdf"));
        QVERIFY(boxes.allAnswersUsed());
    }

    // The box's choice outlives the program, for this workstation's user only.
    void theChoiceIsRemembered() {
        QVERIFY(!CalendarWithLetterChosen());
        RememberCalendarWithLetter(true);
        QVERIFY(CalendarWithLetterChosen());
        QCOMPARE(SettingsStore::readValue(SettingsStore::Store::User, "Software\\Tarsa\\Anticoag\\Letters",
                                          "CalendarWithLetter"),
                 "1");
        QVERIFY(!SettingsStore::readValue(SettingsStore::Store::Machine, "Software\\Tarsa\\Anticoag\\Letters",
                                          "CalendarWithLetter"));
        RememberCalendarWithLetter(false);
        QVERIFY(!CalendarWithLetterChosen());
    }

private:
    QTemporaryDir folder;
};

QTEST_MAIN(TestLettersCalendar)
#include "tst_letters_calendar.moc"
