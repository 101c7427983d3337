// A visit saved for later on a live anticoag-server, as the tool files it, is what the next start
// of the tool restores: the profile's marker, the entry as the last flowsheet entry, and figures
// that leave the unfinished entry out.
#include "Clock.h"
#include "Controls.h"
#include "DemoChartServer.h"
#include "FlowsheetRecord.h"
#include "MessageBoxResponder.h"
#include "QXNet.h"
#include "ServerSession.h"
#include "Trpcb.h"
#include "VisitFilingLines.h"
#include "WorkstationFormats.h"
#include "fAnticoagulator.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// Margaret Brennan's INR of some weeks ago from a lab near her sister's, which reached the clinic
// only now (older than her last visit), saved before the dose was decided.
TVisitFiling savedVisit() {
    // Dates count back from the clock, so the outside lab result stays 40 days old on whatever day
    // the test runs.
    const QDate today = Clock::today();
    TVisitFiling visit;
    visit.PatientIEN = QStringLiteral("1001");
    visit.EntryDate = WorkstationFormats::shortDate(today);
    visit.EncounterDateTime = QStringLiteral("3261222.1015");
    visit.ProviderIEN = QStringLiteral("101");
    visit.ProviderShortName = QStringLiteral("DP");
    visit.SaveMode = QStringLiteral("TEMPSAVE");
    visit.ClinicKey = QStringLiteral("1;500");
    visit.PastINRMode = true;
    visit.OutsideLabEntered = true;
    visit.OutsideInr = QStringLiteral("3.4");
    visit.OutsideLabDate = today.addDays(-40);
    visit.OutsideLabLocation = QStringLiteral("ST. BRIGID COMMUNITY LAB");
    visit.OutsideLabPhone = QStringLiteral("207-555-0190");
    visit.OutsideLabFax = QStringLiteral("207-555-0191");
    visit.Hct = QStringLiteral("37.9");
    visit.PillStrength = QStringLiteral("5");
    // These are strings that nothing here adds up: six days of 5 and one of 2.5 make 6 × 5 + 2.5 =
    // 32.5, the total given next. Change a day and the total must be changed by hand.
    visit.DayMilligrams = QStringList{"5", "5", "5", "5", "5", "5", "2.5"};
    visit.MilligramTotal = QStringLiteral("32.5");
    visit.PatientNotice = QStringLiteral("Phone");
    visit.Comments = QStringList{"INR drawn at her sister's.", "Waiting for the cardiologist's advice."};
    visit.IndicationText = QStringLiteral("Atrial fibrillation");
    visit.InrGoal = QStringLiteral("2.0-3.0");
    visit.NextDraw = today;
    visit.NextDrawText = visit.EntryDate;
    return visit;
}

// Files the visit through the session's own broker, without a window, and returns the first line
// of the server's answer. The caller must already hold the patient's record lock.
QString fileVisit(ServerSession &session, const TVisitFiling &visit) {
    TRPCBroker &broker = session.broker();
    broker.SetRemoteProcedure(QStringLiteral("QXAM1 COMPTEST"));
    // A reference, so the type and the entries set below land in the broker's own parameter and go
    // out with the call.
    TParamRecord &list = broker.Param()[0];
    list.PType = TParamType::list;
    // The visit is flattened to subscript and value pairs, one list entry for each; a subscript
    // given twice would keep the later value.
    for (const auto &[subscript, value] : CompletionSubscripts(visit))
        list.Mult[subscript] = value;
    broker.Call();
    return broker.Results().value(0);
}

} // namespace

class TestMainWindowRestoresSavedVisit : public QObject {
    Q_OBJECT
    DemoChartServer server;

private slots:
    // Runs once before the test. A failure here makes QTest skip the test function, so a missing
    // server program is reported once and by its cause.
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        QVERIFY2(server.start(), qPrintable(server.error()));
    }

    void aVisitSavedForLaterIsRestoredAtTheNextStart() {
        // Both figures are read before the save and again after it, so the test compares them with
        // each other and needs no expected numbers of its own.
        QStringList figuresBefore;
        {
            // The session lives in this inner block, so it is gone before the window starts and
            // the window can take nothing from it but what the server kept.
            ServerSession clinician;
            QVERIFY2(clinician.open(server.port(), "DEMOPROV1", "PROVIDER#1"), qPrintable(clinician.error()));
            figuresBefore << clinician.value("QXAM1 PCGOAL", {"1001", "1"})
                          << clinician.value("QXAM2 SHOWRATE", {"1001"});
            // The lock is taken for the same patient and provider the visit names, 1001 and 101,
            // and before the visit is filed.
            QCOMPARE(clinician.value("QXAM1 LOCK", {"1001^101"}), QString("1"));
            QCOMPARE(fileVisit(clinician, savedVisit()), QString("1"));
            // The unfinished entry counts in no figure.
            QCOMPARE(QStringList({clinician.value("QXAM1 PCGOAL", {"1001", "1"}),
                                  clinician.value("QXAM2 SHOWRATE", {"1001"})}),
                     figuresBefore);
        }

        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        // Signs on with the same codes as the session above, so the saved visit is restored for
        // the clinician who saved it.
        QVERIFY(server.startWindow(w, QStringLiteral("1001"), QStringLiteral("DEMOPROV1;PROVIDER#1")));
        REQUIRE_CONTROL(pages, QTabWidget, w, "pcMain");
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tsInfo"));
        REQUIRE_CONTROL(incomplete, QLabel, w, "lblIncomplete");
        // isHidden() asks about the label's own state, so the check does not depend on the window
        // being shown on screen; isVisible() would.
        QVERIFY(!incomplete->isHidden());
        REQUIRE_CONTROL(newEntry, QLabel, w, "lblNewEntry");
        QCOMPARE(newEntry->text(), QStringLiteral("Flow Sheet Entry in Progress:"));
        // The saved comments without the status line the save added.
        REQUIRE_CONTROL(comments, QPlainTextEdit, w, "memNewComments");
        // Each comment comes back with a line end, the last one too, so the comparison also
        // catches an extra line or a missing one.
        QCOMPARE(comments->toPlainText(),
                 QStringLiteral("INR drawn at her sister's.\nWaiting for the cardiologist's advice.\n"));
        const QList<std::pair<const char *, QString>> outsideLab = {
            {"edtOLDLoc", QStringLiteral("ST. BRIGID COMMUNITY LAB")},
            {"edtOLDPhone", QStringLiteral("207-555-0190")},
            {"edtOLDFax", QStringLiteral("207-555-0191")},
            {"edtOLDINR", QStringLiteral("3.4")},
            {"edtOLDHCT", QStringLiteral("37.9")},
        };
        for (const auto &[name, text] : outsideLab) {
            // The macro declares the variable it is given; inside the loop body the same name can
            // be used again on each pass.
            REQUIRE_CONTROL(field, QLineEdit, w, QStringLiteral("tsOLD/") + name);
            QCOMPARE(field->text(), text);
        }
        REQUIRE_CONTROL(labDate, QDateEdit, w, "dtpOLD");
        // The expected date is worked out afresh as today less 40 days, the same way it was when
        // the visit was filed.
        QCOMPARE(labDate->date(), savedVisit().OutsideLabDate);
        REQUIRE_CONTROL(notice, QLineEdit, w, "tsNewFSEntry/edtPN");
        QCOMPARE(notice->text(), QStringLiteral("Phone"));
        DemoChartServer::signOff();
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindowRestoresSavedVisit)
#include "tst_visit_restoressaved.moc"
