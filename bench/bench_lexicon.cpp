// The lexicon search the lookup window makes: the server's time for "QXWLEX GETFREQ" plus
// "QXWLEX GETI10DX" on a common word over the full code sets, beside a plain full-text query of
// the same word on the same database, and what the lexicon adds to a database's size.
#include "RpcRegistry.h"
#include "ServerContext.h"
#include "Session.h"
#include "handlers/Handlers.h"
#include "store/Lexicon.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

constexpr int rounds = 30;

qint64 databaseBytes(Store &store) {
    Query pages = store.db().query("PRAGMA page_count");
    Query size = store.db().query("PRAGMA page_size");
    pages.next();
    size.next();
    return pages.integer(0) * size.integer(0);
}

// The median of the rounds' times, in milliseconds.
double medianMs(const std::function<void()> &work) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With 30 rounds this is index 15, the 16th smallest time: the upper of the two middle values,
    // not their average. It needs at least one round.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString word = argc > 1 ? QString::fromLocal8Bit(argv[1]).toUpper() : QStringLiteral("CHRONIC");

    QTemporaryDir dir;
    auto store = Store::create(dir.filePath("bench.db"));
    // Taken once the store exists, so that what create() itself put in the database is not counted
    // as the lexicon's.
    const qint64 before = databaseBytes(*store);
    const auto loadStart = std::chrono::steady_clock::now();
    {
        Transaction transaction(store->db());
        Lexicon(*store).loadShipped();
        // The commit comes before the clock is read below, so its cost is part of the load time.
        transaction.commit();
    }
    const double loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
    const qint64 added = databaseBytes(*store) - before;

    const RpcRegistry registry = allHandlers();
    ServerContext context(*store, registry);
    Session session(1);
    // Runs a handler directly in this process, so the server's figure has no socket or wire time
    // in it. The name must be registered, since the result of find() is used unchecked.
    const auto call = [&](const char *name, const QList<Wire::Param> &params) {
        RpcCall rpc{context, *store, session, params};
        return registry.find(QString::fromLatin1(name))->handler(rpc).text().size();
    };
    const Wire::Param text{Wire::ParamKind::Literal, word, {}};
    const Wire::Param date{Wire::ParamKind::Literal, QStringLiteral("3241222"), {}};

    qsizetype answerBytes = 0;
    const double serverMs = medianMs([&] {
        call("QXWLEX GETFREQ", {text});
        answerBytes = call("QXWLEX GETI10DX", {text, date});
    });
    int plainRows = 0;
    const double plainMs = medianMs([&] {
        Query q = store->db().query("SELECT rowid, text FROM lexicon_words WHERE lexicon_words MATCH ?1");
        // The quotes make FTS5 take the word as a string, not as an operator such as OR, and the
        // star makes it a prefix: "CHRONIC"* also matches longer words that begin with it.
        q.bind(1, QStringLiteral("\"%1\"*").arg(word));
        // Starts again in each round; otherwise the count printed would be the sum over all 30.
        plainRows = 0;
        while (q.next()) {
            // Reads the text column though the value is dropped, so that the plain query also pays
            // for fetching it.
            q.text(1);
            ++plainRows;
        }
    });

    out << "lexicon load at init: " << QString::number(loadMs, 'f', 0) << " ms\n";
    out << "database size added by the lexicon: " << QString::number(double(added) / (1 << 20), 'f', 1)
        << " MiB\n";
    out << "word: " << word << ", " << plainRows << " rows over every code set\n";
    out << "QXWLEX GETFREQ + QXWLEX GETI10DX (median of " << rounds
        << "): " << QString::number(serverMs, 'f', 2) << " ms, answer " << answerBytes << " characters\n";
    out << "plain FTS5 query of the same word, rows and text: " << QString::number(plainMs, 'f', 2)
        << " ms\n";
    // Two server calls over one plain query: 3 ms against 2 ms prints 1.50. The goal is only
    // printed; missing it does not change the exit code.
    out << "server / plain FTS5 (goal <= 2): " << QString::number(serverMs / plainMs, 'f', 2) << "\n";
    return 0;
}
