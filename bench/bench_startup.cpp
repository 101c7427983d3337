// The main window's start-up figures with a long history, at 5,000 and then 50,000 flowsheet
// entries and laboratory INRs of one patient on the real anticoag-server, the last year's the
// same in both. The start-up's figure
// calls are made through the tool's call layer (the round trip: server and wire), every answer
// checked against the history stored, and their answers are then read and put on the pages (the
// tool's own time): P4 is the ratio of the two with the window's first layout, P4-drawn the same
// with the pages shown and drawn. P5-fill is the grid and the chart filled from the answers, laid
// out and drawn; P5-memory the process's peak memory so far. The three calls that answer from a
// part of the history ("QXAM HCT", "QXAM1 PCGOAL", "QXAM2 SHOWRATE") are timed apart: their time
// should not grow with the older history. A wrong answer fails the program.
#include "DemographicsPage.h"
#include "FlowsheetPage.h"
#include "FlowsheetRecord.h"
#include "LabResults.h"
#include "QXNet.h"
#include "RpcLines.h"
#include "ServerProcess.h"
#include "SessionOpening.h"
#include "TemporarySettings.h"
#include "TimeInRange.h"
#include "Trpcb.h"
#include "handlers/FlowsheetFigures.h"
#include "store/AnticoagFile.h"
#include "store/ClinicalDates.h"
#include "store/LabResultStore.h"
#include "store/Store.h"

#include "WorkstationFormats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qint64 Patient = 1005;
constexpr int Sizes[] = {5000, 50000};
constexpr int Rounds = 5;
// Every so many entries one carries a blood count, of its own INR date.
constexpr int BloodCountEvery = 40;

int failures = 0;

void check(bool ok, const char *what) {
    if (!ok) {
        ++failures;
        std::fprintf(stderr, "wrong answer: %s\n", what);
    }
}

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

// What the store holds for the patient, read the long way round, for the answers' checks.
struct Stored {
    QList<FlowsheetEntry> flowsheet;
    QList<LabResult> inrs;
    QString hct; // value^short date^test name
};

// The patient's history added to the demonstration's, each entry with a laboratory INR of its
// day: one entry a week over the last year, and the rest as older history, spread over the nine
// years before it (within the century a short date can tell).
constexpr int LastYearEntries = 52;
QDate entryDate(int i, int entries) {
    const QDate today = QDate::currentDate();
    const int older = entries - LastYearEntries;
    if (i >= older)
        return today.addDays(-7 * (entries - 1 - i));
    constexpr int OlderDays = 9 * 365;
    return today.addDays(-7 * LastYearEntries - OlderDays + qint64(i) * OlderDays / older);
}

Stored addHistory(const QString &databasePath, int entries) {
    auto store = Store::open(databasePath);
    Transaction transaction(store->db());
    for (int i = 0; i < entries; ++i) {
        FlowsheetEntry e;
        e.patientIen = Patient;
        e.inrDate = entryDate(i, entries);
        e.inr = QString::number(1.6 + (i * 37 % 21) / 10.0, 'f', 1);
        const bool lastYear = i >= entries - LastYearEntries;
        e.labLocation =
            lastYear && i % 10 == 3 ? QStringLiteral("ST. BRIGID COMMUNITY LAB") : QStringLiteral("QZMC");
        e.pillStrength = QStringLiteral("5");
        e.weeklyDose = QStringLiteral("35");
        e.dailyDoses = QStringLiteral("5|5|5|5|5|5|5");
        e.patientNotice = QStringLiteral("Clinic");
        e.inrGoal = QStringLiteral("2.0-3.0");
        e.showCode = i % 7 == 2 ? 3 : 1;
        e.comments = {QStringLiteral("Continue the same dose."), QStringLiteral("Next draw: in a week")};
        if (i % 25 == 0)
            e.complications = {QStringLiteral("MB:Bruising")};
        if (i % BloodCountEvery == 1) {
            e.hctValue = QString::number(38 + i % 9);
            e.hctDate = e.inrDate;
            e.hctLocation = QStringLiteral("QZMC");
        }
        AnticoagFile(*store).addEntry(e);
        LabResults(*store).add(Patient, {QStringLiteral("INR"), e.inr, QDateTime(e.inrDate, QTime(8, 30))});
    }
    transaction.commit();
    Stored stored{AnticoagFile(*store).flowsheet(Patient), LabResults(*store).results(Patient, "INR"), {}};
    std::optional<LabResult> hct = LabResults(*store).latest(Patient, {"HCT", "HGB"});
    for (const FlowsheetEntry &e : stored.flowsheet)
        if (!e.inProgress && !e.hctValue.isEmpty() && e.hctDate &&
            (!hct || *e.hctDate > hct->collected.date()))
            hct = LabResult{"HCT", e.hctValue, QDateTime(*e.hctDate, QTime(0, 0))};
    if (hct)
        stored.hct =
            QStringList{hct->value, WorkstationFormats::shortDate(hct->collected.date()), hct->test}.join(
                u'^');
    return stored;
}

// The answers of a start-up, as lines.
struct Answers {
    QString hct;
    QStringList inrs, flowsheet, outside;
    QString percentInGoal, showRate;
};

struct CallTimes {
    double ownMs = 0;     // the tool's reading of the flowsheet for the outside INRs it sends
    double figuresMs = 0; // the three calls that answer from a part of the history
};

double msOf(const std::function<void()> &work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The calls; what the tool does between two of them is timed apart.
Answers callFigures(const QString &ien, CallTimes &times) {
    Answers a;
    times.figuresMs = msOf([&] { a.hct = CallRpcValue(QStringLiteral("QXAM HCT"), {ien}); });
    a.inrs = CallRpcLines(QStringLiteral("QXAM INR"), {ien});
    a.flowsheet = CallRpcLines(QStringLiteral("QXAM1 FLOWTT"), {ien});
    QString recent;
    times.ownMs = msOf(
        [&] { recent = RecentOutsideEntries(ParseFlowsheet(a.flowsheet), QDateTime::currentDateTime()); });
    a.outside = CallRpcLines(QStringLiteral("QXAM1 OUTINR"), {recent});
    times.figuresMs += msOf([&] {
        a.percentInGoal = CallRpcValue(QStringLiteral("QXAM1 PCGOAL"), {ien, QStringLiteral("1")});
        a.showRate = CallRpcValue(QStringLiteral("QXAM2 SHOWRATE"), {ien});
    });
    return a;
}

// The answers against the history the server was given, read as the tool reads them.
void checkAnswers(const Answers &a, const Stored &stored) {
    qsizetype lines = 0;
    for (const FlowsheetEntry &e : stored.flowsheet)
        lines += 1 + e.comments.size() + e.complications.size();
    check(!stored.hct.isEmpty() && a.hct == stored.hct, "QXAM HCT");
    check(ParseInrAnswer(a.inrs).size() == stored.inrs.size() &&
              a.inrs.value(0).startsWith(stored.inrs.first().value + u'^'),
          "QXAM INR");
    const TFlowsheetRecord flowsheet = ParseFlowsheet(a.flowsheet);
    check(a.flowsheet.size() == lines && flowsheet.entries.size() == stored.flowsheet.size(), "QXAM1 FLOWTT");
    const QString recent = RecentOutsideEntries(flowsheet, QDateTime::currentDateTime());
    check(!a.outside.isEmpty() && ParseOutsideInrAnswer(a.outside).size() == recent.count(u'^') / 2,
          "QXAM1 OUTINR");
    const QDate since = QDate::currentDate().addYears(-1);
    const FlowsheetFigures::Share inGoal =
        FlowsheetFigures::percentInGoal(stored.flowsheet, QStringLiteral("2.0-3.0"), since, true);
    check(a.percentInGoal == QStringLiteral("%1^%2").arg(inGoal.percent).arg(inGoal.count), "QXAM1 PCGOAL");
    const auto shows = FlowsheetFigures::showRate(stored.flowsheet, since);
    check(shows && a.showRate == QStringLiteral("%1^%2").arg(shows->percent).arg(shows->count),
          "QXAM2 SHOWRATE");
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

// One history on a server of its own: the figures, printed with their ratios. False when the
// server or the sign-on failed.
bool measureAt(int entries) {
    ServerProcess server;
    if (!server.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.error()));
        return false;
    }
    server.stop();
    const Stored stored = addHistory(server.databasePath(), entries);
    if (!server.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.error()));
        return false;
    }
    SharedBroker()->SetAccessVerifyCodes(QStringLiteral("DEMOPROV1;PROVIDER#1"));
    if (!OpenServerSession(
            QStringLiteral("QXAM ANTICOAGULATION CONTEXT"),
            {QStringLiteral("S=127.0.0.1"), QStringLiteral("P=") + QString::number(uint(server.port()))})) {
        std::fprintf(stderr, "sign-on failed\n");
        return false;
    }

    std::vector<double> calls, own, fill, drawn, figures;
    Answers answers;
    for (int round = 0; round < Rounds; ++round) {
        CallTimes times;
        const double ms = msOf([&] { answers = callFigures(QString::number(Patient), times); });
        checkAnswers(answers, stored);
        calls.push_back(ms - times.ownMs);
        figures.push_back(times.figuresMs);
        own.push_back(fillAndShowing(answers) + times.ownMs);
        fill.push_back(showFigures(answers));
        drawn.push_back(fill.back() + times.ownMs);
    }
    SharedBroker()->SetConnected(false);
    std::printf("start-up figures, %d flowsheet lines and %d INRs, medians of %d rounds:\n",
                int(answers.flowsheet.size()), int(answers.inrs.size()), Rounds);
    std::printf("  calls (server and wire)              %8.2f ms\n", median(calls));
    std::printf("  of which the three figure calls      %8.2f ms\n", median(figures));
    std::printf("  tool reading, filling and laying out %8.2f ms\n", median(own));
    std::printf("  the same, shown and drawn            %8.2f ms\n", median(drawn));
    std::printf("P4 at %d %.2f (tool / calls, goal <= 0.3)\n", entries, median(own) / median(calls));
    std::printf("P4-drawn at %d %.2f (tool with the first drawing / calls, goal <= 0.5)\n", entries,
                median(drawn) / median(calls));
    std::printf("P5-fill at %d %.1f ms (grid and chart filled, laid out and drawn, goal <= 50 ms at 5000)\n",
                entries, median(fill));
    std::printf("P5-memory at %d %.1f MiB (peak, goal <= 150 MiB at 5000)\n", entries,
                double(peakResidentKb()) / 1024);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The broker writes its missing defaults back: into settings of the benchmark's own.
    const TemporarySettings settings;
    for (const int entries : Sizes)
        if (!measureAt(entries))
            return 1;
    std::printf("wrong answers: %d\n", failures);
    return failures == 0 ? 0 : 1;
}
