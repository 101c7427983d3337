// The diagnosis search as the lookup window makes it: "QXWLEX GETFREQ" and then "QXWLEX GETI10DX"
// through the tool's call layer against anticoag-server on the demo database (full code sets),
// beside a plain SQLite full-text query of the same words joined to the terms for the same
// ICD-10-CM rows, on the same database file. One-word, two-word and long searches; each checks
// that both sides give the same codes. Prints P6 last: the median of the searches' ratios.
#include "QXNet.h"
#include "ServerProcess.h"
#include "SessionOpening.h"
#include "TemporarySettings.h"
#include "Trpcb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Rounds = 31;
const QString EncounterDate = QStringLiteral("3241222");

// None holds a word of the clinic's synonyms, so both sides look for the same words.
const QStringList Searches = {
    QStringLiteral("CHRONIC"),
    QStringLiteral("EMBOLISM"),
    QStringLiteral("ATRIAL FIBRILLATION"),
    QStringLiteral("PULMONARY EMBOLISM"),
    QStringLiteral("HEART FAILURE"),
    QStringLiteral("ACUTE EMBOLISM AND THROMBOSIS OF DEEP VEINS OF LOWER EXTREMITY"),
    QStringLiteral("TYPE 2 DIABETES MELLITUS WITH DIABETIC CHRONIC KIDNEY DISEASE"),
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds of one run of the work.
double timed(const std::function<void()> &work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Each word as a prefix, all required: the search the server makes of the words.
QByteArray matchExpression(const QString &text) {
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    QStringList words;
    for (const QString &word : text.toLower().split(separators, Qt::SkipEmptyParts))
        words << u'"' + word + QStringLiteral("\"*");
    return words.join(u' ').toUtf8();
}

QSet<QString> serverCodes(const QString &text) {
    CallRpcValue(QStringLiteral("QXWLEX GETFREQ"), {text});
    CallRpc(QStringLiteral("QXWLEX GETI10DX"), {text, EncounterDate});
    QSet<QString> codes;
    for (const QString &line : SharedBroker()->Results())
        if (!line.startsWith(QLatin1String("-1^")))
            codes.insert(line.section(u'^', 3, 3));
    return codes;
}

// The match first, then each row's term by its number (CROSS JOIN keeps that order; left to
// itself the planner walks the code set's terms and matches each).
QSet<QString> plainCodes(sqlite3 *db, const QString &text) {
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT t.code, t.text FROM lexicon_words CROSS JOIN lexicon_terms AS t ON t.id = "
                       "lexicon_words.rowid WHERE lexicon_words MATCH ?1 AND t.code_sys = 'ICD-10-CM'",
                       -1, &q, nullptr);
    const QByteArray expression = matchExpression(text);
    sqlite3_bind_text(q, 1, expression.constData(), int(expression.size()), SQLITE_TRANSIENT);
    QSet<QString> codes;
    while (sqlite3_step(q) == SQLITE_ROW) {
        codes.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, 0))));
        sqlite3_column_text(q, 1);
    }
    sqlite3_finalize(q);
    return codes;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    // The broker writes its missing defaults back: into settings of the benchmark's own.
    const TemporarySettings settings;

    ServerProcess server;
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
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(server.databasePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(server.databasePath()));
        return 1;
    }

    int failures = 0;
    std::vector<double> ratios;
    // The searches take turns, so that each is a new search for the server, as when a user types:
    // the session keeps a match only for the next call of the same search.
    const qsizetype count = Searches.size();
    std::vector<std::vector<double>> serverMs(count), plainMs(count);
    std::vector<QSet<QString>> fromServer(count), fromPlain(count);
    for (int round = 0; round < Rounds; ++round)
        for (qsizetype s = 0; s < count; ++s) {
            serverMs[s].push_back(timed([&] { fromServer[s] = serverCodes(Searches[s]); }));
            plainMs[s].push_back(timed([&] { fromPlain[s] = plainCodes(db, Searches[s]); }));
        }
    for (qsizetype s = 0; s < count; ++s) {
        const bool same = fromServer[s] == fromPlain[s] && !fromServer[s].isEmpty();
        failures += !same;
        const double ratio = median(serverMs[s]) / median(plainMs[s]);
        ratios.push_back(ratio);
        std::printf("%-64s %5lld codes%s: server over the wire %.2f ms, plain FTS5 %.2f ms, ratio %.2f\n",
                    qPrintable(Searches[s]), fromServer[s].size(), same ? "" : " (NOT THE SAME CODES)",
                    median(serverMs[s]), median(plainMs[s]), ratio);
    }
    sqlite3_close(db);
    std::printf("searches whose codes differ: %d\n", failures);
    std::printf(
        "P6 %.2f (server GETFREQ + GETI10DX / plain FTS5 query, median of the searches, goal <= 1.5)\n",
        median(ratios));
    return failures == 0 ? 0 : 1;
}
