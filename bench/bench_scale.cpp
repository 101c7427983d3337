// A clinic network's server at scale: a generated network (260,000 patients over 20 clinics and 3
// years, about 7 million flowsheet entries, or --patients N) served by the real anticoag-server
// on its SQLite database (--engine sqlite, the default) or on PostgreSQL (--engine postgresql: a
// private cluster the benchmark starts in a temporary folder with scripts/postgres-cluster and
// stops at the end, or the cluster whose libpq words --postgres gives, in which it makes and drops
// databases of its own), and the same network at a tenth of the patients. For each: how long the
// generator took; the server's own time (from its call log) for the clinic workload of one clinic
// (in goal, draws booked over 45 days, not seen for two months), for a patient's chart-opening
// calls, and for filing a visit, as median and max over repeated runs; and calls per second from
// 128 clients each opening charts on one server process, and on PostgreSQL also on two processes
// sharing the database (half the clients each). Every answer is checked against the rows
// generated; a wrong one fails the program. The goals and the growth from a tenth of the patients
// to all of them are printed last: the workload grows with the clinic's roster, which its answers
// count patient by patient, and nothing else should grow.
#include "CompletionCalls.h"
#include "FlowsheetRecord.h"
#include "GeneratedNetwork.h"
#include "PatientSession.h"
#include "QXNet.h"
#include "RLQHash.h"
#include "RawLoopback.h"
#include "RpcLines.h"
#include "ServerProcess.h"
#include "SessionOpening.h"
#include "TemporarySettings.h"
#include "Trpcb.h"
#include "WireCodec.h"
#include "WireCodecDecode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr int Clinics = 20;
constexpr int Years = 3;
constexpr int DefaultPatients = 260000;
constexpr int WorkloadRounds = 9;
constexpr int ChartsOpened = 25;
constexpr int VisitsFiled = 10;
constexpr int LoadClients = 128;
constexpr auto LoadTime = std::chrono::seconds(3);
constexpr double WorkloadGoalMs = 200;
constexpr double ChartGoalMs = 20;
constexpr double TwoProcessesGoal = 1.6;
const QString Access = QStringLiteral("GENCLIN1"), Verify = QStringLiteral("GENERATED#1");
const QString Context = QStringLiteral("QXAM ANTICOAGULATION CONTEXT");

int wrongAnswers = 0;

void check(bool ok, const QString &what) {
    if (!ok) {
        ++wrongAnswers;
        std::fprintf(stderr, "wrong answer: %s\n", qPrintable(what));
    }
}

struct Times {
    std::vector<double> ms;
    double median() const {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// The server's call log, read as it grows: each call's name and the time the server spent on it.
class CallLog {
public:
    explicit CallLog(QString path) : path(std::move(path)) {}

    // The calls logged since the last take, waiting until there are `count` (the log is written a
    // few times a second); fewer when they do not come.
    std::vector<std::pair<QString, double>> take(int count) {
        static const QRegularExpression call(QStringLiteral("call \"([^\"]+)\" ([0-9.]+) ms"));
        std::vector<std::pair<QString, double>> calls;
        QElapsedTimer waited;
        waited.start();
        while (int(calls.size()) < count && waited.elapsed() < 5000) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && file.seek(offset)) {
                const QByteArray more = file.readAll();
                const qsizetype end = more.lastIndexOf('\n') + 1;
                offset += end;
                for (const QByteArray &line : more.left(end).split('\n')) {
                    const auto match = call.match(QString::fromUtf8(line));
                    if (match.hasMatch())
                        calls.emplace_back(match.captured(1), match.captured(2).toDouble());
                }
            }
            if (int(calls.size()) < count)
                QThread::msleep(20);
        }
        return calls;
    }
    // Passes over what is logged now.
    void skip() {
        QThread::msleep(400);
        take(0);
        QFile file(path);
        offset = file.size();
    }

private:
    QString path;
    qint64 offset = 0;
};

struct Figures {
    int patients = 0;
    qint64 entries = 0;
    double generateSeconds = 0;
    int roster = 0; // the clinic's patients its workload counts
    std::map<QString, Times> workload;
    Times chart, chartLongestCall, filing;
    struct Load {
        double callsPerSecond = 0;
        qint64 calls = 0;
        int failures = 0;
    } oneProcess, twoProcesses;
};

QStringList call(const QString &procedure, const QStringList &literals) {
    TRpcArgs args;
    for (const QString &literal : literals)
        args << literal;
    return CallRpcLines(procedure, args);
}

void measureWorkload(Figures &f, CallLog &log, GeneratedNetwork::NetworkRows &rows, qint64 clinic) {
    const GeneratedNetwork::WorkloadCounts expected =
        GeneratedNetwork::expectedWorkload(rows, clinic, QDate::currentDate());
    log.skip();
    for (int round = 0; round < WorkloadRounds; ++round) {
        const QString mismatch =
            GeneratedNetwork::workloadMismatch(GeneratedNetwork::clinicWorkload(call, clinic), expected);
        check(mismatch.isEmpty(), "clinic workload: " + mismatch);
        for (const auto &[name, ms] : log.take(3))
            f.workload[name].ms.push_back(ms);
    }
}

void measureCharts(Figures &f, CallLog &log, GeneratedNetwork::NetworkRows &rows,
                   const QStringList &patients) {
    const int calls = int(GeneratedNetwork::chartOpeningProcedures().size());
    log.skip();
    for (const QString &patient : patients) {
        const auto answers =
            GeneratedNetwork::openChart(call, patient.toLongLong(), QDateTime::currentDateTime());
        const int entries =
            rows.value("SELECT count(*) FROM flowsheet_entries WHERE patient_ien = " + patient).toInt();
        check(ParseFlowsheet(answers["QXAM1 FLOWTT"]).entries.size() == entries,
              "the flowsheet of " + patient);
        check(answers["QXAM PATIENT"].value(0).section(u'^', 0, 0) == patient, "the patient " + patient);
        double sum = 0, longest = 0;
        const auto logged = log.take(calls);
        check(int(logged.size()) == calls, "the log of the chart-opening calls");
        for (const auto &[name, ms] : logged) {
            sum += ms;
            longest = std::max(longest, ms);
        }
        f.chart.ms.push_back(sum);
        f.chartLongestCall.ms.push_back(longest);
    }
}

void measureFilings(Figures &f, CallLog &log, GeneratedNetwork::NetworkRows &rows,
                    const QStringList &patients, qint64 clinic, qint64 clinician) {
    const QString key =
        rows.value(QStringLiteral("SELECT clinic_key FROM clinics WHERE ien = %1").arg(clinic));
    log.skip();
    for (const QString &patient : patients) {
        const QString count = "SELECT count(*) FROM flowsheet_entries WHERE patient_ien = " + patient;
        const int before = rows.value(count).toInt();
        const TLockAnswer lock =
            ParseLockAnswer(CallRpcValue("QXAM1 LOCK", {patient + u'^' + QString::number(clinician)}));
        check(lock.held, "the lock of " + patient);
        const auto refused = FileVisitEntry(
            GeneratedNetwork::visitToday(patient.toLongLong(), key, clinician, QDate::currentDate()));
        check(!refused, "the visit of " + patient + ": " + refused.value_or(QString()));
        CallRpcValue("QXAM1 UNLOCK", {patient});
        check(rows.value(count).toInt() == before + 1, "the filed entry of " + patient);
        for (const auto &[name, ms] : log.take(3))
            if (name == "QXAM1 COMPTEST")
                f.filing.ms.push_back(ms);
    }
}

// One client of the load: its own connection, signed on, opening charts in turn until told to stop.
struct LoadClient {
    int fd = -1;
    std::vector<char> buffer = std::vector<char>(1 << 20);

    std::optional<QString> exchange(const QByteArray &request) {
        if (!RawLoopback::sendAll(fd, request))
            return std::nullopt;
        const qsizetype n = RawLoopback::receiveMessage(fd, buffer.data(), buffer.size());
        if (n < 0)
            return std::nullopt;
        Wire::AnswerDecoder decoder;
        if (decoder.feed(QByteArrayView(buffer.data(), n)) != n ||
            decoder.status() != Wire::DecodeStatus::Complete)
            return std::nullopt;
        return decoder.take().data;
    }
    std::optional<QString> call(const QString &name, const QString &literal) {
        return exchange(
            Wire::encodeCall(QStringLiteral("1.108"), name, {{Wire::ParamKind::Literal, literal, {}}}));
    }
    bool open(quint16 port) {
        fd = RawLoopback::connectTo(port);
        if (fd < 0 || !exchange(Wire::encodeConnect(QStringLiteral("127.0.0.1"), QStringLiteral("BENCH"))))
            return false;
        const auto signedOn = call("KNS AV CODE", ScrambleText(Access + u';' + Verify));
        const auto context = call("RLQ CREATE CONTEXT", ScrambleText(Context));
        return signedOn && signedOn->section(QStringLiteral("\r\n"), 0, 0).toLongLong() > 0 && context &&
               context->startsWith(u'1');
    }
    ~LoadClient() {
        if (fd >= 0)
            ::close(fd);
    }
};

// The clients spread evenly over the ports, one server process each.
Figures::Load measureLoad(const std::vector<quint16> &ports, const QStringList &patients) {
    const QStringList procedures{"QXAM PATIENT", "QXAM1 ACDATA", "QXAM HCT",      "QXAM INR",
                                 "QXAM1 FLOWTT", "QXAM1 PCGOAL", "QXAM2 SHOWRATE"};
    std::atomic<int> ready = 0, failures = 0;
    std::atomic<qint64> calls = 0;
    std::atomic<bool> go = false, stop = false;
    std::vector<std::thread> threads;
    for (int c = 0; c < LoadClients; ++c) {
        threads.emplace_back([&, c] {
            LoadClient client;
            const bool opened = client.open(ports[size_t(c) % ports.size()]);
            failures += !opened;
            ++ready;
            while (!go)
                std::this_thread::yield();
            qint64 made = 0;
            for (qsizetype i = c; opened && !stop; ++i) {
                const QString &procedure = procedures[i % procedures.size()];
                const QString &patient = patients[(i / procedures.size()) % patients.size()];
                const auto answer = procedure == "QXAM1 PCGOAL"
                                        ? client.exchange(Wire::encodeCall(
                                              QStringLiteral("1.108"), procedure,
                                              {{Wire::ParamKind::Literal, patient, {}},
                                               {Wire::ParamKind::Literal, QStringLiteral("1"), {}}}))
                                        : client.call(procedure, patient);
                // A server error begins with the error mark; an empty answer is one (no blood count).
                if (!answer || answer->startsWith(QChar(24))) {
                    ++failures;
                    break;
                }
                ++made;
            }
            calls += made;
        });
    }
    while (ready < LoadClients)
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    go = true;
    std::this_thread::sleep_for(LoadTime);
    stop = true;
    for (std::thread &t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    check(failures == 0, QStringLiteral("%1 of the load's clients failed").arg(int(failures)));
    return {double(calls) / seconds, calls, failures};
}

void printLoad(const char *where, const Figures::Load &load) {
    std::printf("  %d clients, %s %8.0f calls/s (%lld calls, %d failed)\n", LoadClients, where,
                load.callsPerSecond, load.calls, load.failures);
}

// A network of `patients` on a server of its own; false when it could not be made or served.
bool measureAt(int patients, Figures &f) {
    f.patients = patients;
    ServerProcess server;
    QElapsedTimer timer;
    timer.start();
    if (server.run({"generate", "--db", server.databasePath(), "--patients", QString::number(patients),
                    "--clinics", QString::number(Clinics), "--years", QString::number(Years)},
                   3600000) != 0) {
        std::fprintf(stderr, "generate: %s\n", qPrintable(server.lastOutput));
        return false;
    }
    f.generateSeconds = double(timer.elapsed()) / 1000;
    std::printf("%s", qPrintable(server.lastOutput.section(u'\n', 0, 0) + u'\n'));
    const QString logPath = server.folder() + "/calls.log";
    if (!server.start({"--max-sessions", "300", "--log", logPath, "--log-max", "1024M"})) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.error()));
        return false;
    }
    GeneratedNetwork::NetworkRows rows(server.databasePath());
    const qint64 clinic = rows.value("SELECT ien FROM clinics ORDER BY ien LIMIT 1").toLongLong();
    const qint64 clinician = rows.value("SELECT duz FROM users WHERE name = 'CLINICIAN,C01'").toLongLong();
    f.entries = rows.value("SELECT count(*) FROM flowsheet_entries").toLongLong();
    f.roster =
        rows.value(QStringLiteral("SELECT count(*) FROM profiles WHERE clinic_ien = %1 AND complexity <> 2")
                       .arg(clinic))
            .toInt();
    // Patients spread over the clinic's numbers, the same share of them at either size.
    const QStringList followed = rows.query(
        QStringLiteral("SELECT patient_ien FROM profiles WHERE clinic_ien = %1 AND complexity = 0 ORDER BY "
                       "patient_ien")
            .arg(clinic));
    QStringList charts, visits, load;
    for (qsizetype i = 0; i < followed.size(); ++i) {
        const qsizetype step = std::max<qsizetype>(1, followed.size() / (ChartsOpened + VisitsFiled));
        if (i % step == 0 && charts.size() < ChartsOpened)
            charts << followed[i];
        else if (i % step == 0 && visits.size() < VisitsFiled)
            visits << followed[i];
    }
    for (qsizetype i = 0; i < followed.size(); i += std::max<qsizetype>(1, followed.size() / 1000))
        load << followed[i];
    check(rows.error().isEmpty() && visits.size() >= VisitsFiled / 2, "the generated rows: " + rows.error());

    SharedBroker()->SetAccessVerifyCodes(Access + u';' + Verify);
    if (!OpenServerSession(Context, {QStringLiteral("S=127.0.0.1"),
                                     QStringLiteral("P=") + QString::number(uint(server.port()))})) {
        std::fprintf(stderr, "sign-on failed\n");
        return false;
    }
    CallLog log(logPath);
    measureWorkload(f, log, rows, clinic);
    measureCharts(f, log, rows, charts);
    measureFilings(f, log, rows, visits, clinic, clinician);
    SharedBroker()->SetConnected(false);
    f.oneProcess = measureLoad({server.port()}, load);
    if (ServerProcess::onPostgreSQL()) {
        ServerProcess second;
        second.shareDatabaseOf(server);
        if (!second.start({"--max-sessions", "300"})) {
            std::fprintf(stderr, "second server: %s\n", qPrintable(second.error()));
            return false;
        }
        f.twoProcesses = measureLoad({server.port(), second.port()}, load);
        second.stop();
    }
    server.stop();

    std::printf("%d patients, %lld flowsheet entries, generated in %.1f s; clinic 1 follows %d:\n",
                f.patients, f.entries, f.generateSeconds, f.roster);
    for (const auto &[name, times] : f.workload)
        std::printf("  %-16s server %8.2f ms median, %8.2f ms max (%zu runs)\n", qPrintable(name),
                    times.median(), times.max(), times.ms.size());
    std::printf("  chart opening    server %8.2f ms median, %8.2f ms max (%zu patients, %d calls each; the "
                "longest call %.2f ms median)\n",
                f.chart.median(), f.chart.max(), f.chart.ms.size(),
                int(GeneratedNetwork::chartOpeningProcedures().size()), f.chartLongestCall.median());
    std::printf("  visit filing     server %8.2f ms median, %8.2f ms max (%zu visits)\n", f.filing.median(),
                f.filing.max(), f.filing.ms.size());
    printLoad("one server process ", f.oneProcess);
    if (ServerProcess::onPostgreSQL())
        printLoad("two server processes", f.twoProcesses);
    return true;
}

double ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

// A PostgreSQL cluster of the benchmark's own in a temporary folder, stopped when it ends.
class PrivateCluster {
public:
    // Its connection words; empty, with the reason printed, when it did not start.
    QString start() {
        QProcess script;
        script.start(Script, {"start", folder.path()});
        script.waitForFinished(120000);
        started = script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
        if (!started)
            std::fprintf(stderr, "postgres-cluster: %s\n", script.readAllStandardError().constData());
        return started ? QString::fromUtf8(script.readAllStandardOutput()).trimmed() : QString();
    }
    ~PrivateCluster() {
        if (started)
            QProcess::execute(Script, {"stop", folder.path()});
    }

private:
    const QString Script = QStringLiteral(ANTICOAG_SCRIPTS_DIR "/postgres-cluster");
    QTemporaryDir folder;
    bool started = false;
};

} // namespace

int main(int argc, char **argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    // The broker writes its missing defaults back: into settings of the benchmark's own.
    const TemporarySettings settings;
    if (qEnvironmentVariableIsEmpty("ANTICOAG_SERVER_BIN"))
        qputenv("ANTICOAG_SERVER_BIN", (app.applicationDirPath() + "/../server/anticoag-server").toUtf8());
    int patients = DefaultPatients;
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf("--patients"); at > 0) {
        bool ok = false;
        patients = arguments.value(at + 1).toInt(&ok);
        if (!ok || patients < 100) {
            std::fprintf(stderr, "bench_scale: --patients takes a whole number of at least 100\n");
            return 2;
        }
    }

    const QString engine = arguments.indexOf("--engine") > 0
                               ? arguments.value(arguments.indexOf("--engine") + 1)
                               : QStringLiteral("sqlite");
    if (engine != "sqlite" && engine != "postgresql") {
        std::fprintf(stderr, "bench_scale: --engine takes sqlite or postgresql\n");
        return 2;
    }
    std::optional<PrivateCluster> cluster;
    if (engine == "postgresql") {
        QString words = arguments.indexOf("--postgres") > 0
                            ? arguments.value(arguments.indexOf("--postgres") + 1)
                            : QString();
        if (words.isEmpty()) {
            cluster.emplace();
            words = cluster->start();
            if (words.isEmpty())
                return 1;
        }
        // The test support makes each server's database in this cluster and drops it at the end.
        qputenv("ANTICOAG_TEST_ENGINE", "postgresql");
        qputenv("ANTICOAG_TEST_POSTGRES", words.toUtf8());
    }

    Figures tenth, all;
    if (!measureAt(patients / 10, tenth) || !measureAt(patients, all))
        return 1;

    std::printf("\nthe goals, at %d patients (%d clinics, %d years) on %s, the server's own time:\n",
                patients, Clinics, Years, qPrintable(engine));
    for (const auto &[name, times] : all.workload)
        std::printf("%s %.2f ms median, %.2f ms max (goal <= %.0f ms)%s\n", qPrintable(name), times.median(),
                    times.max(), WorkloadGoalMs, times.max() <= WorkloadGoalMs ? "" : "  MISSED");
    std::printf("chart opening %.2f ms median, %.2f ms max (goal <= %.0f ms)%s\n", all.chart.median(),
                all.chart.max(), ChartGoalMs, all.chart.max() <= ChartGoalMs ? "" : "  MISSED");
    std::printf("visit filing %.2f ms median, %.2f ms max\n", all.filing.median(), all.filing.max());
    std::printf("%d clients on one server process: %.0f calls/s\n", LoadClients,
                all.oneProcess.callsPerSecond);
    if (ServerProcess::onPostgreSQL()) {
        const double two = ratio(all.twoProcesses.callsPerSecond, all.oneProcess.callsPerSecond);
        std::printf("%d clients on two server processes: %.0f calls/s, x%.2f of one (goal >= %.1f)%s\n",
                    LoadClients, all.twoProcesses.callsPerSecond, two, TwoProcessesGoal,
                    two >= TwoProcessesGoal ? "" : "  MISSED");
    }
    std::printf("\ngrowth from %d to %d patients (x%.1f; the clinic's roster x%.1f), medians:\n",
                tenth.patients, all.patients, ratio(all.patients, tenth.patients),
                ratio(all.roster, tenth.roster));
    for (const auto &[name, times] : all.workload)
        std::printf("%s x%.2f (its answer counts every patient of the roster)\n", qPrintable(name),
                    ratio(times.median(), tenth.workload[name].median()));
    std::printf("chart opening x%.2f (goal: about 1, the patient's own history alike at both sizes)\n",
                ratio(all.chart.median(), tenth.chart.median()));
    std::printf("visit filing x%.2f (goal: about 1)\n", ratio(all.filing.median(), tenth.filing.median()));
    std::printf("calls/s with %d clients x%.2f (goal: about 1)\n", LoadClients,
                ratio(all.oneProcess.callsPerSecond, tenth.oneProcess.callsPerSecond));
    std::printf("wrong answers: %d\n", wrongAnswers);
    return wrongAnswers == 0 ? 0 : 1;
}
