// A completed-visit letter for a demo patient, as a new user would print it: the window started
// against a live anticoag-server, the letter composed on the "Exit" page and saved as a PDF from the
// report files the demo clinic's ReportFolder names.
#include "Clock.h"
#include "Controls.h"
#include "DemoChartServer.h"
#include "LetterFields.h"
#include "ModalAnswer.h"
#include "QXNet.h"
#include "Screenshot.h"
#include "Trpcb.h"
#include "fAnticoagulator.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

namespace {

// Set up before the letter button is clicked, because the dialog it answers opens inside that
// click. The choice has to be the object name of a radio button in the dialog, such as "rbPdf".
// The lambda keeps just the pointer, so the text must outlive this call, as a string literal does.
void ChooseOutput(const char *choice) {
    answerModalWidget([](QWidget *w) { return w->objectName() == u"frmReportOutput"; },
                      [choice](QWidget *dialog) {
                          dialog->findChild<QRadioButton *>(QString::fromLatin1(choice))->setChecked(true);
                          qobject_cast<QDialog *>(dialog)->accept();
                      });
}

} // namespace

class TestLettersDemo : public QObject {
    Q_OBJECT
    DemoChartServer server;
    // Removed with its contents when the test object goes, so a saved letter does not stay behind.
    QTemporaryDir home;

private slots:
    void initTestCase();
    void holdTwoDaysLetter();
};

void TestLettersDemo::initTestCase() {
    // Checked ahead of the start, so a missing setting is reported by name rather than as a server
    // that would not start.
    if (ServerProcess::program().isEmpty())
        QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
    QVERIFY2(server.start(), qPrintable(server.error()));
    // The letter is proposed in the user's documents folder: one of the test's own.
    qputenv("HOME", home.path().toUtf8());
    // On Linux, QStandardPaths reads the user's folder names from a file in the configuration
    // folder. Moving that folder too keeps a customised documents folder from leading out of the
    // temporary home.
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
}

void TestLettersDemo::holdTwoDaysLetter() {
    TfrmAnticoagulate w;
    QVERIFY(server.startWindow(w, QStringLiteral("1005"), QStringLiteral("DEMOPROV1;PROVIDER#1")));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    REQUIRE_CONTROL(pages, QTabWidget, w, "pcMain");
    REQUIRE_CONTROL(exitPage, QWidget, w, "tsExit");
    REQUIRE_CONTROL(nextDraw, QDateEdit, w, "dtpNextDraw");
    REQUIRE_CONTROL(completedVisit, QPushButton, w, "btnCV");
    REQUIRE_CONTROL(medsChanged, QRadioButton, w, "rbMC");
    REQUIRE_CONTROL(hold, QCheckBox, w, "ckbHold");
    REQUIRE_CONTROL(holdDays, QLineEdit, w, "edtHold");
    REQUIRE_CONTROL(letter, QPushButton, w, "btnCVL");
    pages->setCurrentWidget(exitPage);
    nextDraw->setDate(Clock::today().addDays(14));
    completedVisit->click();
    medsChanged->click();
    hold->click();
    QTest::keyClicks(holdDays, "2");
    // The first click composes the letter and changes the caption; after that the same button
    // offers the output choice.
    letter->click();
    QCOMPARE(letter->text(), "&Preview/Print");

    ChooseOutput("rbPreview");
    // Queued before the click, like the output choice, because the modal preview runs and closes
    // inside it.
    answerModal<QPrintPreviewDialog>([](QPrintPreviewDialog *preview) {
        preview->resize(760, 980);
        auto *pages = preview->findChild<QPrintPreviewWidget *>();
        QTRY_VERIFY(pages && pages->pageCount() > 0);
        saveScreenshot(preview, "letters_demo_preview");
        preview->reject();
    });
    letter->click();

    // Printed again, now as a PDF: the letter is still composed.
    completedVisit->click();
    QCOMPARE(letter->text(), "&Preview/Print");
    QString pdf;
    ChooseOutput("rbPdf");
    answerModal<QFileDialog>([&pdf](QFileDialog *files) {
        auto *name = files->findChild<QLineEdit *>("fileNameEdit");
        // Waits for the proposed file name. If none appears, pdf stays empty and the existence
        // check below fails, yet the dialog is still accepted so that the click can return.
        if (QTest::qWaitFor([name] { return name && !name->text().isEmpty(); }))
            pdf = files->directory().filePath(name->text());
        // QFileDialog makes accept() protected while QDialog has it public; the call is virtual,
        // so the file dialog's own version still runs.
        static_cast<QDialog *>(files)->accept();
    });
    letter->click();
    QVERIFY2(QFile::exists(pdf), qPrintable(pdf));

    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(pdftotext.waitForFinished(20000));
    // Runs of spaces and line breaks become one space, here and in the expected texts, so the
    // check does not depend on where the letter wraps its lines.
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    QStringList tablets;
    // Sunday to Saturday is the order of the letter's "Tablets" row, which is matched below as one
    // joined text.
    for (const char *day : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}) {
        REQUIRE_CONTROL(dayTablets, QLineEdit, w, QStringLiteral("tsNewFSEntry/edtCT") + day);
        tablets << LetterTabletText(dayTablets->text());
    }
    for (const QString &expected :
         {QString("Mr. RAYMOND HOLLOWAY"), QString("North County Anticoagulation Clinic"),
          QString(" and the next day.  Then continue with the schedule below."),
          // The provider the start-up named for the signed-on user.
          QString("Anticoagulation provider: PROVIDER,DEMO"), QString("Tablets ") + tablets.join(u' ')})
        QVERIFY2(text.contains(expected.simplified()), qPrintable(expected + "\nnot in:\n" + text));
    // A picture of the first page for looking at; the exit code is not checked, so a missing tool
    // does not fail the test.
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf,
                                   QCoreApplication::applicationDirPath() + "/screenshots/letters_demo_pdf"});
    qInfo() << "tablets" << tablets;
    DemoChartServer::signOff();
}

QTEST_MAIN(TestLettersDemo)
#include "tst_letters_demo.moc"
