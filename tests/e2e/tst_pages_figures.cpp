// The demo patient's figures against a live anticoag-server: the flowsheet grid and its comments,
// the INR chart with its marks and goal band, the time in therapeutic range, the percent in goal
// and its switch.
#include "Clock.h"
#include "Controls.h"
#include "DemoChartServer.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "QXNet.h"
#include "Screenshot.h"
#include "Trpcb.h"
#include "WorkstationFormats.h"
#include "fAnticoagulator.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// The INR marks the chart shows: the chart's own texts are rich-text items, the marks plain ones.
QList<QRectF> shownMarks(QChartView *chart) {
    QList<QRectF> shown;
    for (const QGraphicsItem *item : chart->scene()->items())
        if (item->type() == QGraphicsSimpleTextItem::Type && item->isVisible())
            shown << item->sceneBoundingRect();
    return shown;
}

// The chart's series of that name.
template <class T> T *series(const QChartView *chart, const QString &name) {
    for (QAbstractSeries *s : chart->chart()->series())
        if (s->objectName() == name)
            return qobject_cast<T *>(s);
    return nullptr;
}

// The grid's rows that show an entry; the rows after the last entry have no cells.
int filledRows(const QTableWidget *grid) {
    int filled = 0;
    while (grid->item(filled, 0))
        ++filled;
    return filled;
}

} // namespace

class TestMainWindowFigures : public QObject {
    Q_OBJECT
    DemoChartServer server;

    bool start(TfrmAnticoagulate &w, const QString &patient) {
        return server.startWindow(w, patient, QStringLiteral("DEMOPROV1;PROVIDER#1"));
    }

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        QVERIFY2(server.keepPristineCopy() && server.start(), qPrintable(server.error()));
    }
    void cleanup() { DemoChartServer::signOff(); }

    void demographicsPage();
    void flowsheetPage();
    void outsideInrReachesBannerChartAndTimeInRange();
    void outsideInrsTooManyToSend();
};

void TestMainWindowFigures::demographicsPage() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, "1005"));
    w.resize(1000, 720);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    REQUIRE_CONTROL(chart, QChartView, w, "chrtINREnter");
    auto *goalBand = series<QAreaSeries>(chart, "serGoalBand");
    auto *inrs = series<QLineSeries>(chart, "serINR");
    auto *above = series<QScatterSeries>(chart, "serINRAbove");
    QVERIFY(goalBand && inrs && above);
    QCOMPARE(chart->chart()->title(), QStringLiteral("INR  (Goal: 2.0-3.0)"));
    QVERIFY(goalBand->isVisible());
    // Every laboratory INR is a point; the ">8.0" lies above the axis and sits on its top edge.
    QCOMPARE(
        QString::number(inrs->points().size()),
        server.rows("SELECT COUNT(*) FROM lab_results WHERE patient_ien = 1005 AND test = 'INR'").value(0));
    QCOMPARE(above->points().size(), 1);
    QTRY_VERIFY(!shownMarks(chart).isEmpty());
    const QList<QRectF> shown = shownMarks(chart);
    // A year of visits leaves room for every mark.
    QCOMPARE(shown.size(), inrs->points().size());
    for (int i = 0; i < shown.size(); ++i)
        for (int j = 0; j < i; ++j)
            QVERIFY(!shown[i].intersects(shown[j]));
    REQUIRE_CONTROL(ttr, QLabel, w, "lblTTR");
    REQUIRE_CONTROL(ttrPeriod, QLabel, w, "lblTTRPeriod");
    QVERIFY2(ttr->text().endsWith("% (goal 2.0-3.0)"), qPrintable(ttr->text()));
    QVERIFY(ttrPeriod->text().contains("days counted"));
    QVERIFY(!saveScreenshot(&w, "figures_demographics").isEmpty());

    const int before = LoggedCallCount();
    REQUIRE_CONTROL(switchButton, QPushButton, w, "btnSwitch");
    REQUIRE_CONTROL(percentInGoal, QGroupBox, w, "gbxPGoal");
    switchButton->click();
    QCOMPARE(percentInGoal->title(), QStringLiteral("Percent in Goal (ALL):"));
    QCOMPARE(LoggedCallCount(), before + 1);
    QStringList call;
    LoadLoggedCall(LoggedCallCount() - 1, call);
    QCOMPARE(call.value(0), QStringLiteral("QXAM1 PCGOAL"));
    REQUIRE_CONTROL(percent, QLabel, w, "lblPGoal");
    REQUIRE_CONTROL(percentCount, QLabel, w, "lblPGoalCount");
    QVERIFY(percent->text().endsWith(u'%'));
    QVERIFY(percentCount->text().startsWith("of "));
    QVERIFY(boxes.boxes().isEmpty());
}

void TestMainWindowFigures::flowsheetPage() {
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, "1005"));
    w.resize(1000, 720);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    REQUIRE_CONTROL(pages, QTabWidget, w, "pcMain");
    REQUIRE_CONTROL(flowsheet, QWidget, w, "tsFlow");
    REQUIRE_CONTROL(grid, QTableWidget, w, "stgAC");
    REQUIRE_CONTROL(commentsCaption, QLabel, w, "lblFlowComments");
    REQUIRE_CONTROL(comments, QPlainTextEdit, w, "memFlowComments");
    pages->setCurrentWidget(flowsheet);
    const int entries = filledRows(grid);
    QVERIFY(entries > 8);
    QTRY_COMPARE(grid->rowAt(0), entries - 8);
    // The entry of the major bleed has its complications marked.
    int bleed = -1;
    for (int row = 0; row < entries && bleed < 0; ++row)
        if (grid->item(row, 4) && grid->item(row, 4)->text() == QLatin1String(" *"))
            bleed = row;
    QVERIFY(bleed >= 0);
    grid->setCurrentCell(bleed, 4);
    QCOMPARE(commentsCaption->text(), QStringLiteral("Complications Noted:"));
    QVERIFY(comments->toPlainText().contains("Epistaxis"));
    grid->setCurrentCell(entries - 1, 0);
    QCOMPARE(commentsCaption->text(), QStringLiteral("Comments:"));
    QVERIFY(!comments->toPlainText().isEmpty());
    QVERIFY(!saveScreenshot(&w, "figures_flowsheet").isEmpty());
    QVERIFY(boxes.boxes().isEmpty());
}

// An outside-lab value filed after the last laboratory INR is the patient's last INR: the tool
// sends it back to the server in its list of recent outside values, and the answer puts it in the
// banner, on the chart and at the end of the time in range.
void TestMainWindowFigures::outsideInrReachesBannerChartAndTimeInRange() {
    QVERIFY(server.restorePristineCopy());
    const QDate drawn = Clock::today().addDays(-1);
    QCOMPARE(
        server.exec(
            QStringLiteral(
                "INSERT INTO flowsheet_entries (patient_ien, inr_date, inr, lab_location, pill_strength, "
                "weekly_dose, daily_doses, encounter_datetime, entered_by, indication, inr_goal) "
                "SELECT patient_ien, '%1', '9.5', 'ST. BRIGID COMMUNITY LAB', pill_strength, weekly_dose, "
                "daily_doses, encounter_datetime, entered_by, indication, inr_goal FROM flowsheet_entries "
                "WHERE patient_ien = 1005 AND in_progress = 0 ORDER BY inr_date DESC LIMIT 1")
                .arg(drawn.toString(Qt::ISODate))),
        QString());
    const QString date = WorkstationFormats::shortDate(drawn);

    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QVERIFY(start(w, "1005"));
    QStringList sent;
    for (int i = LoggedCallCount() - 1; i >= 0 && sent.isEmpty(); --i) {
        QStringList call;
        LoadLoggedCall(i, call);
        if (call.value(0) == QLatin1String("QXAM1 OUTINR"))
            sent = call;
    }
    QVERIFY2(sent.contains("literal\t^^9.5^" + date), qPrintable(sent.join(u'\n')));

    REQUIRE_CONTROL(inr, QLabel, w, "lblINRval");
    REQUIRE_CONTROL(inrDate, QLabel, w, "lblINRdate");
    REQUIRE_CONTROL(chart, QChartView, w, "chrtINREnter");
    auto *inrs = series<QLineSeries>(chart, "serINR");
    QVERIFY(inrs);
    REQUIRE_CONTROL(ttrPeriod, QLabel, w, "lblTTRPeriod");
    QCOMPARE(inr->text(), QStringLiteral("9.5"));
    QCOMPARE(inrDate->text(), date);
    const QList<QPointF> points = inrs->points();
    QVERIFY(!points.isEmpty());
    QCOMPARE(points.last().y(), 9.5);
    QVERIFY(ttrPeriod->text().contains(QStringLiteral(" to ") + date + u','));
    QVERIFY(boxes.boxes().isEmpty());
}

// Months of daily outside values make a list longer than a call can carry: the user is told why
// they are missing and the window opens with the rest of the record.
void TestMainWindowFigures::outsideInrsTooManyToSend() {
    QVERIFY(server.restorePristineCopy());
    QCOMPARE(
        server.exec(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 90) "
                "INSERT INTO flowsheet_entries (patient_ien, inr_date, inr, lab_location, pill_strength, "
                "weekly_dose, daily_doses, encounter_datetime, entered_by, indication, inr_goal) "
                "SELECT e.patient_ien, date('%1', '-' || n.i || ' days'), '2.5', 'HOME MONITOR', "
                "e.pill_strength, e.weekly_dose, e.daily_doses, e.encounter_datetime, e.entered_by, "
                "e.indication, e.inr_goal FROM n, (SELECT * FROM flowsheet_entries WHERE patient_ien = 1005 "
                "AND in_progress = 0 ORDER BY inr_date DESC LIMIT 1) e")
                .arg(Clock::today().toString(Qt::ISODate))),
        QString());

    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok);
    TfrmAnticoagulate w;
    QVERIFY(start(w, "1005"));
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes()[0].caption, QStringLiteral("Error"));
    QVERIFY2(
        boxes.boxes()[0].text.startsWith(
            "QXAM1 OUTINR was not sent to the server.\r\nIn generation of message to server, call to LPack"),
        qPrintable(boxes.boxes()[0].text));
    // No outside value reached the chart: its points are the laboratory INRs alone.
    REQUIRE_CONTROL(chart, QChartView, w, "chrtINREnter");
    auto *inrs = series<QLineSeries>(chart, "serINR");
    QVERIFY(inrs);
    QCOMPARE(
        QString::number(inrs->points().size()),
        server.rows("SELECT COUNT(*) FROM lab_results WHERE patient_ien = 1005 AND test = 'INR'").value(0));
    QVERIFY(SharedBroker()->Connected());
}

QTEST_MAIN(TestMainWindowFigures)
#include "tst_pages_figures.moc"
