// The main window's start-up figures with a long history. Part one: a patient with 500 flowsheet
// entries and 500 laboratory INRs on the real anticoag-server; the start-up's figure calls are
// made through the tool's call layer (the round trip: server and wire) and their answers are then
// read and put on the pages (the tool's own time); the ratio of the two is printed, and beside it
// for comparison the tool's time with the pages' first showing and drawing. Part two: the
// grid and the chart filled from 5,000 entries and 5,000 INRs, laid out and drawn, with the
// process's peak memory.
#include "DemographicsPage.h"
#include "FlowsheetPage.h"
#include "FlowsheetRecord.h"
#include "LabResults.h"
#include "QXNet.h"
#include "RpcLines.h"
#include "ServerProcess.h"
#include "TimeInRange.h"
#include "Trpcb.h"
#include "store/AnticoagFile.h"
#include "store/ClinicalDates.h"
#include "store/LabResults.h"
#include "store/Store.h"

#include "WorkstationFormats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 Patient = 1005;
constexpr int StoredEntries = 500;
constexpr int FilledEntries = 5000;
constexpr int Rounds = 5;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

qint64 peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

void addHistory(const QString &databasePath) {
    auto store = Store::open(databasePath);
    Transaction transaction(store->db());
    const QDate first = QDate::currentDate().addDays(-7 * StoredEntries);
    for (int i = 0; i < StoredEntries; ++i) {
        FlowsheetEntry e;
        e.patientIen = Patient;
        e.inrDate = first.addDays(7 * i);
        e.inr = QString::number(1.6 + (i * 37 % 21) / 10.0, 'f', 1);
        e.labLocation = i % 10 == 3 ? QStringLiteral("ST. BRIGID COMMUNITY LAB") : QStringLiteral("QZMC");
        e.pillStrength = QStringLiteral("5");
        e.weeklyDose = QStringLiteral("35");
        e.dailyDoses = QStringLiteral("5|5|5|5|5|5|5");
        e.patientNotice = QStringLiteral("Clinic");
        e.inrGoal = QStringLiteral("2.0-3.0");
        e.comments = {QStringLiteral("Continue the same dose."), QStringLiteral("Next draw: in a week")};
        if (i % 25 == 0)
            e.complications = {QStringLiteral("MB:Bruising")};
        AnticoagFile(*store).addEntry(e);
        LabResults(*store).add(Patient, {QStringLiteral("INR"), e.inr, QDateTime(e.inrDate, QTime(8, 30))});
    }
    transaction.commit();
}

// The answers of a start-up, as lines.
struct Answers {
    QString hct;
    QStringList inrs, flowsheet, outside;
    QString percentInGoal, showRate;
};

// The calls; the tool's reading of the flowsheet for the outside INRs it sends, made between two
// of them, is timed apart into `ownMs`.
Answers callFigures(const QString &ien, double &ownMs) {
    Answers a;
    a.hct = CallRpcValue(QStringLiteral("QXAM HCT"), {ien});
    a.inrs = CallRpcLines(QStringLiteral("QXAM INR"), {ien});
    a.flowsheet = CallRpcLines(QStringLiteral("QXAM1 FLOWTT"), {ien});
    QElapsedTimer own;
    own.start();
    const QString recent = RecentOutsideEntries(ParseFlowsheet(a.flowsheet), QDateTime::currentDateTime());
    ownMs = double(own.nsecsElapsed()) / 1e6;
    a.outside = CallRpcLines(QStringLiteral("QXAM1 OUTINR"), {recent});
    a.percentInGoal = CallRpcValue(QStringLiteral("QXAM1 PCGOAL"), {ien, QStringLiteral("1")});
    a.showRate = CallRpcValue(QStringLiteral("QXAM2 SHOWRATE"), {ien});
    return a;
}

// Reads the answers and puts them on the pages, as the start-up does.
void fillPages(const Answers &a, TDemographicsPage &demographics, TFlowsheetPage &flowsheet) {
    demographics.ShowLastHct(ParseHctAnswer(a.hct));
    const QList<TInrReading> inrs = ParseInrAnswer(a.inrs);
    demographics.ChartLabInrs(inrs);
    flowsheet.ShowFlowsheet(ParseFlowsheet(a.flowsheet));
    const QList<TInrReading> outside = ParseOutsideInrAnswer(a.outside);
    demographics.ChartOutsideInrs(outside);
    demographics.SetChartGoal(QStringLiteral("2.0-3.0"));
    demographics.ShowTimeInRange(QStringLiteral("2.0-3.0"),
                                 TimeInTherapeuticRange(InrValuesOf(inrs + outside), {2.0, 3.0}));
    demographics.ShowFigures(ParsePercentInGoalAnswer(a.percentInGoal), ParseShowRateAnswer(a.showRate));
}

// The two pages as the window holds them at start-up: in tabs, "Demographics" in front. Never on
// screen, so that showing them lays them out without drawing them: drawing is the fill figure's.
struct StartupPages {
    QTabWidget window;
    TDemographicsPage *demographics = new TDemographicsPage;
    TFlowsheetPage *flowsheet = new TFlowsheetPage;

    StartupPages() {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.addTab(demographics, QStringLiteral("Demographics"));
        window.addTab(flowsheet, QStringLiteral("Flowsheet"));
        window.resize(1000, 600);
    }
    // The window's first showing up to the layout its contents ask for (the chart's axes, its
    // marks placed). In ms; the repaints it posts are handled after the clock stops.
    double showLaidOut() {
        QElapsedTimer timer;
        timer.start();
        window.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        QApplication::processEvents();
        return ms;
    }
};

// The tool's own part of the start-up calls, in ms: reading the answers and filling the pages
// while the window is hidden, as the start-up does, then the window's first showing up to the
// layout. That showing also styles and lays out every widget whatever the answers, a small part
// of it, left in rather than subtracted.
double fillAndShowing(const Answers &a) {
    StartupPages pages;
    QElapsedTimer timer;
    timer.start();
    fillPages(a, *pages.demographics, *pages.flowsheet);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return ms + pages.showLaidOut();
}

// The grid and the chart filled, laid out and drawn, each page in its own window. In ms.
double showFigures(const Answers &a) {
    TDemographicsPage demographics;
    TFlowsheetPage flowsheet;
    demographics.resize(1000, 560);
    flowsheet.resize(1000, 560);
    QElapsedTimer timer;
    timer.start();
    fillPages(a, demographics, flowsheet);
    demographics.show();
    flowsheet.show();
    QApplication::processEvents();
    demographics.grab();
    flowsheet.grab();
    return double(timer.nsecsElapsed()) / 1e6;
}

Answers syntheticAnswers(int entries) {
    Answers a;
    const QDate first = QDate(2026, 12, 22).addDays(-entries);
    for (int i = 0; i < entries; ++i) {
        const QDate day = first.addDays(i);
        const QString inr = QString::number(1.6 + (i * 37 % 21) / 10.0, 'f', 1);
        a.flowsheet << QStringLiteral("2,0|%1^%2^%3^QZMC^5^35^5|5|5|5|5|5|5^Clinic")
                           .arg(WorkstationFormats::shortDate(day))
                           .arg(i + 1)
                           .arg(inr)
                    << QStringLiteral("Continue the same dose.") << QStringLiteral("Next draw: tomorrow");
        a.inrs.prepend(QStringLiteral("%1^^%2^%3")
                           .arg(inr, WorkstationFormats::shortDate(day),
                                ClinicalDates::chartDayNumber(QDateTime(day, QTime(8, 30)))));
    }
    a.percentInGoal = QStringLiteral("70^%1").arg(entries);
    a.showRate = QStringLiteral("95^%1").arg(entries);
    return a;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    ServerProcess server;
    if (!server.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.error()));
        return 1;
    }
    server.stop();
    addHistory(server.databasePath());
    if (!server.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.error()));
        return 1;
    }
    SharedBroker()->SetAccessVerifyCodes(QStringLiteral("DEMOPROV1;PROVIDER#1"));
    if (!OpenServerSession(
            QStringLiteral("QXAM ANTICOAGULATION CONTEXT"),
            {QStringLiteral("S=127.0.0.1"), QStringLiteral("P=") + QString::number(uint(server.port()))})) {
        std::fprintf(stderr, "sign-on failed\n");
        return 1;
    }

    std::vector<double> calls, own, drawn;
    Answers answers;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        double between = 0;
        answers = callFigures(QString::number(Patient), between);
        calls.push_back(double(timer.nsecsElapsed()) / 1e6 - between);
        own.push_back(fillAndShowing(answers) + between);
        drawn.push_back(showFigures(answers) + between);
    }
    std::printf("start-up figures, %d flowsheet lines and %d INRs:\n", int(answers.flowsheet.size()),
                int(answers.inrs.size()));
    std::printf("  calls (server and wire)              %8.2f ms\n", median(calls));
    std::printf("  tool reading, filling and laying out %8.2f ms\n", median(own));
    std::printf("  the same, shown and drawn            %8.2f ms (not in the ratio)\n", median(drawn));

    const Answers large = syntheticAnswers(FilledEntries);
    std::vector<double> fill;
    for (int round = 0; round < Rounds; ++round) {
        fill.push_back(showFigures(large));
    }
    std::printf("grid and chart of %d entries and INRs  %8.2f ms (goal <= 100 ms)\n", FilledEntries,
                median(fill));
    std::printf("peak memory                           %8.1f MiB (goal < 200 MiB)\n",
                double(peakResidentKb()) / 1024);
    std::printf("ratio tool / calls at start-up        %8.2f (goal <= 0.5)\n", median(own) / median(calls));
    return 0;
}
