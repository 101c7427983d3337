// Every statement the clinic workload, a chart's opening calls and a visit filing run on a generated
// clinic network, read back with the engine's query plan (SQLite's, or on PostgreSQL the generic
// plan a prepared statement settles on, after ANALYZE on a network large enough that an index
// pays): none may read the whole of a table that grows with the patients, so that their time
// follows what the answer holds, not the network's size.
#include "GeneratedNetwork.h"
#include "ServerProcess.h"
#include "generate/NetworkGenerator.h"
#include "tst_server_harness.h"

#include "Clock.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <sqlite3.h>

namespace {

// The statements every connection of this program prepares and runs while `recording` is set.
bool recording = false;
QStringList recorded;

int traceStatement(unsigned, void *, void *statement, void *) {
    if (recording) {
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        if (!recorded.contains(sql))
            recorded << sql;
    }
    return 0;
}

int traceEveryConnection(sqlite3 *db, char **, const sqlite3_api_routines *) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, nullptr);
    return SQLITE_OK;
}

// Tables whose size is the site's set-up, not its patients': reading one whole costs nothing.
const QSet<QString> setUpTables{"site_values",     "store_keys",        "divisions",
                                "users",           "user_keys",         "user_options",
                                "user_divisions",  "options",           "verify_history",
                                "clinics",         "clinic_parameters", "indications",
                                "team_lists",      "note_cosign_rules", "default_cosigners",
                                "orderable_items", "token_identities"};

// The names a statement gives its tables ("f" in "FROM profiles f"), each to its table.
QHash<QString, QString> tablesByName(const QString &sql) {
    static const QRegularExpression named(
        QStringLiteral("\\b(?:FROM|JOIN|UPDATE|INTO)\\s+(\\w+)(?:\\s+(?:AS\\s+)?(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QSet<QString> keywords{"WHERE", "JOIN",  "LEFT",  "INNER", "CROSS",  "ON",  "ORDER",
                                        "GROUP", "LIMIT", "USING", "SET",   "VALUES", "AND", "NATURAL"};
    QHash<QString, QString> out;
    for (auto it = named.globalMatch(sql); it.hasNext();) {
        const auto match = it.next();
        out.insert(match.captured(1), match.captured(1));
        if (!match.captured(2).isEmpty() && !keywords.contains(match.captured(2).toUpper()))
            out.insert(match.captured(2), match.captured(1));
    }
    return out;
}

struct Plan {
    QStringList lines;
    QStringList wholeTableReads; // the tables that grow with the patients it reads whole
};

Plan planOf(sqlite3 *db, const QString &sql) {
    Plan plan;
    sqlite3_stmt *explain = nullptr;
    const QByteArray text = "EXPLAIN QUERY PLAN " + sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &explain, nullptr) != SQLITE_OK) {
        plan.lines << QStringLiteral("cannot explain: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        plan.wholeTableReads << "?";
        return plan;
    }
    const QHash<QString, QString> tables = tablesByName(sql);
    // "SCAN f" reads the table whole, "SCAN f USING INDEX i" the whole index; "SEARCH" finds rows.
    static const QRegularExpression scan(QStringLiteral("^SCAN (\\w+)"));
    while (sqlite3_step(explain) == SQLITE_ROW) {
        const QString detail =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(explain, 3)));
        plan.lines << detail;
        const auto match = scan.match(detail);
        if (!match.hasMatch())
            continue;
        const QString table = tables.value(match.captured(1), match.captured(1));
        if (!setUpTables.contains(table))
            plan.wholeTableReads << table;
    }
    sqlite3_finalize(explain);
    return plan;
}

// PostgreSQL's generic plan of a statement the connection has prepared: the one it runs with any
// values once it has run a few times. "Seq Scan on t" reads the table whole; of a table that holds
// no row yet (one the network leaves empty, such as the replaced entries) that is what any
// planner does, and it plans again once the table has grown.
Plan postgresPlanOf(Database &db, const QString &name, int parameters, const QSet<QString> &emptyTables) {
    Plan plan;
    QStringList nulls;
    for (int i = 0; i < parameters; ++i)
        nulls << QStringLiteral("NULL");
    const QByteArray sql = "EXPLAIN EXECUTE " + name.toUtf8() +
                           (parameters ? "(" + nulls.join(", ").toUtf8() + ")" : QByteArray());
    static const QRegularExpression scan(QStringLiteral("Seq Scan on (\\w+)"));
    try {
        Query q = db.query(sql.constData());
        while (q.next()) {
            plan.lines << q.text(0).trimmed();
            const auto match = scan.match(plan.lines.last());
            if (match.hasMatch() && !setUpTables.contains(match.captured(1)) &&
                !emptyTables.contains(match.captured(1)))
                plan.wholeTableReads << match.captured(1);
        }
    } catch (const StoreError &e) {
        plan.lines << QStringLiteral("cannot explain: %1").arg(QString::fromUtf8(e.what()));
        plan.wholeTableReads << "?";
    }
    return plan;
}

bool runsSql(const QString &sql) {
    static const QRegularExpression control(
        QStringLiteral("^\\s*(BEGIN|COMMIT|ROLLBACK|PRAGMA|SAVEPOINT|RELEASE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return !control.match(sql).hasMatch();
}

} // namespace

class TestServerQueryPlans : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;
    bool postgres = false;
    // On PostgreSQL: the statements the store's connection had prepared before the work.
    QSet<QString> preparedBefore;
    NetworkSummary network;
    std::unique_ptr<Store> store;
    RpcRegistry registry = allHandlers();
    std::unique_ptr<ServerContext> context;
    std::unique_ptr<TestClient> client;
    qint64 patient = 0;

    GeneratedNetwork::CallFunction caller() {
        return [this](const QString &procedure, const QStringList &literals) {
            QList<Wire::Param> params;
            for (const QString &value : literals)
                params << literal(value);
            const ClientAnswer answer = client->call(procedure, params);
            if (answer.serverError)
                QTest::qFail(qPrintable(procedure + ": " + answer.data), __FILE__, __LINE__);
            return answer.lines();
        };
    }

    void fileVisit() {
        QCOMPARE(
            client->call("QXAM1 LOCK", QStringLiteral("%1^%2").arg(patient).arg(network.staff[0].duz)).data,
            "1");
        QList<Wire::Entry> entries;
        const QString key = QStringLiteral("%1;601").arg(network.clinicIens[0]);
        for (const auto &[subscript, value] : CompletionSubscripts(
                 GeneratedNetwork::visitToday(patient, key, network.staff[0].duz, Clock::today())))
            entries.append(Wire::Entry{subscript, value});
        QCOMPARE(client->call("QXAM1 COMPTEST", {{Wire::ParamKind::List, {}, entries}}).data, "1");
        client->call("QXAM1 UNLOCK", QString::number(patient));
    }

    // The statements prepared on the store's connection, by name, with their text and how many
    // values each takes.
    QHash<QString, std::pair<QString, int>> preparedStatements() {
        QHash<QString, std::pair<QString, int>> out;
        Query q = store->db().query(
            "SELECT name, statement, cardinality(parameter_types) FROM pg_prepared_statements");
        while (q.next())
            out.insert(q.text(0), {q.text(1), int(q.integer(2))});
        return out;
    }

private slots:
    void initTestCase() {
        SKIP_WITHOUT_TEST_ENGINE();
        postgres = ServerProcess::onPostgreSQL();
        if (postgres) {
            path = ServerProcess::newPostgresDatabase();
            QVERIFY(!path.isEmpty());
            // Twenty clinics, so that one clinic's patients are a twentieth of the table: a planner
            // reads a small table whole whatever its indexes.
            network = NetworkGenerator::generate(path, NetworkPlan{8000, 20, 1, 7, Clock::today()});
            // The tables the network leaves empty too, so the planner knows them as such.
            Store::open(path)->db().execScript("ANALYZE");
        } else {
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceEveryConnection));
            path = dir.filePath("network.db");
            network = NetworkGenerator::generate(path, NetworkPlan{200, 2, 1, 7, Clock::today()});
        }
        store = Store::open(path);
        context = std::make_unique<ServerContext>(*store, registry, ServerLimits{});
        client = std::make_unique<TestClient>(*context);
        client->connect();
        client->signOn(network.staff[0].accessCode, network.staff[0].verifyCode);
        QCOMPARE(client->createContext("QXAM ANTICOAGULATION CONTEXT").data, "1");
        Query q = store->db().query(
            "SELECT min(patient_ien) FROM profiles WHERE clinic_ien = ?1 AND complexity = 0");
        QVERIFY(q.bind(1, network.clinicIens[0]).next());
        patient = q.integer(0);
    }

    void cleanupTestCase() {
        if (postgres) {
            client.reset();
            context.reset();
            store.reset();
            if (!path.isEmpty())
                ServerProcess::dropPostgresDatabase(path);
        } else if (store) {
            // Only once registered: a run skipped before it never started SQLite's library.
            sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traceEveryConnection));
        }
    }

    void noWholeTableRead_data() {
        QTest::addColumn<QString>("work");
        QTest::newRow("clinic workload") << "workload";
        QTest::newRow("chart opening") << "chart";
        QTest::newRow("visit filing") << "filing";
    }

    void noWholeTableRead() {
        QFETCH(QString, work);
        recorded.clear();
        if (postgres)
            preparedBefore = QSet<QString>(preparedStatements().keyBegin(), preparedStatements().keyEnd());
        recording = true;
        if (work == "workload")
            GeneratedNetwork::clinicWorkload(caller(), network.clinicIens[0]);
        else if (work == "chart")
            GeneratedNetwork::openChart(caller(), patient, Clock::now());
        else
            fileVisit();
        recording = false;

        QStringList faults;
        if (postgres) {
            // Plans as the prepared statements run them, whatever values they are given.
            store->db().execScript("SET plan_cache_mode = force_generic_plan");
            const auto reset = qScopeGuard([&] { store->db().execScript("RESET plan_cache_mode"); });
            const auto prepared = preparedStatements();
            QSet<QString> emptyTables;
            for (Query q = store->db().query("SELECT relname FROM pg_class WHERE relkind = 'r' AND "
                                             "relnamespace = 'public'::regnamespace AND reltuples <= 0");
                 q.next();)
                emptyTables << q.text(0);
            int explained = 0;
            for (auto it = prepared.cbegin(); it != prepared.cend(); ++it) {
                if (preparedBefore.contains(it.key()) ||
                    it.value().first.startsWith("SELECT name, statement") || !runsSql(it.value().first))
                    continue;
                ++explained;
                const Plan plan = postgresPlanOf(store->db(), it.key(), it.value().second, emptyTables);
                if (!plan.wholeTableReads.isEmpty())
                    faults << QStringLiteral("%1 read whole by:\n%2\nplan: %3")
                                  .arg(plan.wholeTableReads.join(", "), it.value().first.simplified(),
                                       plan.lines.join(" / "));
            }
            QVERIFY(explained > 0);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n\n")));
            return;
        }
        QVERIFY(!recorded.isEmpty());

        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        for (const QString &sql : std::as_const(recorded)) {
            if (!runsSql(sql))
                continue;
            const Plan plan = planOf(db, sql);
            if (!plan.wholeTableReads.isEmpty())
                faults << QStringLiteral("%1 read whole by:\n%2\nplan: %3")
                              .arg(plan.wholeTableReads.join(", "), sql.simplified(), plan.lines.join(" / "));
        }
        sqlite3_close(db);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n\n")));
    }
};

QTEST_GUILESS_MAIN(TestServerQueryPlans)
#include "tst_server_queryplans.moc"
