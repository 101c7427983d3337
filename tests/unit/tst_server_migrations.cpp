// Every schema step upgrades a database an older server made and keeps what is in it: a temporary
// SQLite file (or, run on PostgreSQL, a database of the test's own in the test run's cluster) is
// brought to the step before, filled as that server would have filled it, and upgraded by the
// step. One row per step; a new step without a row fails the coverage check.
#include "ServerProcess.h"
#include "store/Database.h"
#include "store/Migrations.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

struct Step {
    int version;
    // Rows as a server at the step before would have stored them.
    const char *before;
    // After the upgrade: each query gives one number, and it must be 1.
    QList<const char *> checks;
    // The same on PostgreSQL, where a step's tables differ there (the lexicon's index).
    const char *postgresBefore = nullptr;
    QList<const char *> postgresChecks = {};
};

const QList<Step> steps = {
    {1,
     "",
     {"SELECT count(*) = 14 FROM site_values",
      "SELECT count(*) = 1 FROM options WHERE name = 'QXAM ANTICOAGULATION CONTEXT'"}},
    {2,
     R"sql(
INSERT INTO store_keys (name, key) VALUES ('access_lookup', 'key');
UPDATE site_values SET value = 'UPGRADED' WHERE name = 'server_name';
INSERT INTO divisions (ien, name, station_number) VALUES (7, 'OLD CLINIC', '500');
INSERT INTO users (duz, name, access_lookup, verify_hash, verify_expires)
    VALUES (101, 'OLD,USER', '01', 'hash', '2026-01-31');
INSERT INTO verify_history (duz, hash) VALUES (101, 'hash');
INSERT INTO user_keys (duz, key_name) VALUES (101, 'PROVIDER');
INSERT INTO user_options (duz, option_name) VALUES (101, 'QXAM ANTICOAGULATION CONTEXT');
INSERT INTO user_divisions (duz, division_ien, is_default) VALUES (101, 7, 1);
)sql",
     {"SELECT count(*) = 0 FROM patients", "SELECT count(*) = 0 FROM flowsheet_entries",
      // The new tables take rows that point at the old ones.
      "INSERT INTO patients (ien, name, sex, birth_date, ssn) VALUES (1, 'NEW,PATIENT', 'F', '1950-01-01', "
      "'') "
      "RETURNING 1",
      "INSERT INTO user_selections (duz, patient_ien) VALUES (101, 1) RETURNING 1"}},
    {3,
     R"sql(
INSERT INTO patients (ien, name, sex, birth_date, ssn) VALUES (1, 'OLD,PATIENT', 'M', '1940-02-03', '');
UPDATE site_values SET value = 'UPGRADED' WHERE name = 'server_name';
)sql",
     // The lexicon starts empty (the command line loads it) and takes terms with their parents.
     {"SELECT count(*) = 0 FROM lexicon_terms", "SELECT count(*) = 0 FROM lexicon_words",
      "INSERT INTO lexicon_terms (id, code_sys, code, code_key, text, level) "
      "VALUES (1, 'ICD', 'I30-I52', 'I30I52', 'Other forms of heart disease', 2) RETURNING 1",
      "INSERT INTO lexicon_terms (id, code_sys, code, code_key, text, parent_id, level) "
      "VALUES (2, 'ICD', 'I48.91', 'I4891', 'Unspecified atrial fibrillation', 1, 4) RETURNING 1"}},
    {4,
     R"sql(
INSERT INTO users (duz, name, access_lookup, verify_hash, verify_expires)
    VALUES (101, 'OLD,USER', '01', 'hash', '2026-01-31');
UPDATE site_values SET value = 'UPGRADED' WHERE name = 'server_name';
)sql",
     // No issuer is trusted until the site names one; identities bind to the users already there.
     {"SELECT value = '' FROM site_values WHERE name = 'token_issuer_keys'",
      "SELECT value = 'urn:tarsa:names:secid' FROM site_values WHERE name = 'token_secid_attribute'",
      "SELECT count(*) = 0 FROM token_identities",
      "INSERT INTO token_identities (secid, duz, bound_at) VALUES ('S-1-5-21-1', 101, '2026-12-22') "
      "RETURNING 1"}},
    {5,
     R"sql(
INSERT INTO patients (ien, name, sex, birth_date, ssn) VALUES (1, 'OLD,PATIENT', 'M', '1940-02-03', '');
INSERT INTO users (duz, name, access_lookup, verify_hash) VALUES (101, 'OLD,USER', '01', 'hash');
)sql",
     // Notes start empty and take a document of an existing patient and author, unsigned at first.
     {"SELECT count(*) = 0 FROM notes",
      "INSERT INTO notes (ien, patient_ien, title, author_duz, created) "
      "VALUES (1, 1, 'ANTICOAGULATION INTERIM NOTE', 101, '2026-12-22T08:00:00') RETURNING status = "
      "'unsigned'",
      "INSERT INTO note_lines (note_ien, line, text) VALUES (1, 1, 'Patient continues') RETURNING 1",
      "INSERT INTO default_cosigners (duz, cosigner_duz) VALUES (101, 101) RETURNING 1"}},
    {6,
     R"sql(
INSERT INTO users (duz, name, access_lookup, verify_hash) VALUES (101, 'OLD,USER', '01', 'hash');
INSERT INTO patients (ien, name, sex, birth_date, ssn) VALUES (1, 'OLD,PATIENT', 'M', '1940-02-03', '');
INSERT INTO clinics (ien, name, clinic_key) VALUES (5, 'OLD CLINIC', '5;500');
INSERT INTO profiles (patient_ien, clinic_ien, inr_goal) VALUES (1, 5, '2.0-3.0');
)sql",
     // A profile of the older server can be replaced, keeping its version, and team lists and
     // appointments start empty.
     {"SELECT count(*) = 0 FROM team_lists", "SELECT count(*) = 0 FROM appointments",
      "INSERT INTO profile_versions (patient_ien, replaced_at, replaced_by, profile) "
      "VALUES (1, '2026-12-22T08:00:00', 101, 'old') RETURNING 1",
      "INSERT INTO team_lists (clinic_ien) VALUES (5) RETURNING 1",
      "INSERT INTO team_list_members (clinic_ien, patient_ien, added_at) "
      "VALUES (5, 1, '2026-12-22T08:00:00') RETURNING 1",
      "INSERT INTO appointments (patient_ien, clinic_ien, at) VALUES (1, 5, '2026-12-22T09:30:00') "
      "RETURNING 1"}},
    {7,
     R"sql(
INSERT INTO users (duz, name, access_lookup, verify_hash) VALUES (101, 'OLD,USER', '01', 'hash');
INSERT INTO patients (ien, name, sex, birth_date, ssn) VALUES (1, 'OLD,PATIENT', 'M', '1940-02-03', '');
INSERT INTO clinics (ien, name, clinic_key) VALUES (5, 'OLD CLINIC', '5;500');
INSERT INTO profiles (patient_ien, clinic_ien, inr_goal, temp_save_marker) VALUES (1, 5, '2.0-3.0', 'TEMPSAVE');
INSERT INTO flowsheet_entries (entry_number, patient_ien, inr_date, inr, in_progress)
    VALUES (40, 1, '2026-12-01', '2.2', 1);
)sql",
     // An entry in progress filed by the older server can be replaced by a new one, which carries
     // its filing details and instructions; encounters and service connection start empty.
     {"SELECT count(*) = 0 FROM encounters", "SELECT count(*) = 0 FROM service_questions",
      "INSERT INTO flowsheet_entries (entry_number, patient_ien, inr_date, inr) "
      "VALUES (41, 1, '2026-12-22', '2.5') RETURNING 1",
      "INSERT INTO entry_replacements (entry_number, replaced_by_entry, replaced_at, replaced_by) "
      "VALUES (40, 41, '2026-12-22T08:00:00', 101) RETURNING 1",
      "INSERT INTO entry_filings (entry_number, clinic_ien, filed_at) VALUES (41, 5, '2026-12-22T08:00:00') "
      "RETURNING 1",
      "INSERT INTO entry_instructions (entry_number, seq, text) VALUES (41, 1, 'Take 5 mg') RETURNING 1",
      "INSERT INTO encounters (patient_ien, provider_duz, encounter_code, visit_type, diagnosis_code, sc, "
      "location, encounter_datetime, encounter_type, indication_text, filed_by, filed_at) VALUES (1, 101, "
      "'AC', '99212', 'I48.91', 1, '210', '3261222.09', 'A', 'A Fib', 101, '2026-12-22T08:00:00') RETURNING "
      "1",
      "INSERT INTO service_questions (patient_ien, question) VALUES (1, 'SC') RETURNING 1",
      "INSERT INTO service_disabilities (patient_ien, seq, text) VALUES (1, 1, 'Tinnitus') RETURNING 1"}},
    {8,
     R"sql(
INSERT INTO users (duz, name, access_lookup, verify_hash) VALUES (101, 'OLD,USER', '01', 'hash');
INSERT INTO patients (ien, name, sex, birth_date, ssn) VALUES (1, 'OLD,PATIENT', 'M', '1940-02-03', '');
INSERT INTO profiles (patient_ien, inr_goal) VALUES (1, '2.0-3.0');
INSERT INTO flowsheet_entries (entry_number, patient_ien, inr_date, inr) VALUES (3, 1, '2026-12-01', '2.4');
INSERT INTO flowsheet_lines (entry_number, kind, seq, text) VALUES (3, 'comment', 1, 'Next draw: 12/15/26');
)sql",
     // An entry of the older server can be versioned and then deleted with its lines, its versions
     // staying behind.
     {"SELECT count(*) = 0 FROM flowsheet_entry_versions",
      "INSERT INTO flowsheet_entry_versions (entry_number, patient_ien, change, replaced_at, replaced_by, "
      "entry) VALUES (3, 1, 'deleted', '2026-12-22T08:00:00', 101, '{}') RETURNING 1",
      "DELETE FROM flowsheet_entries WHERE entry_number = 3 RETURNING 1",
      "SELECT count(*) = 0 FROM flowsheet_lines",
      "SELECT count(*) = 1 FROM flowsheet_entry_versions WHERE entry_number = 3"}},
    {9,
     R"sql(
INSERT INTO users (duz, name, access_lookup, verify_hash) VALUES (101, 'OLD,USER', '01', 'hash');
INSERT INTO patients (ien, name, sex, birth_date, ssn) VALUES (1, 'OLD,PATIENT', 'M', '1940-02-03', '');
INSERT INTO profiles (patient_ien, inr_goal) VALUES (1, '2.0-3.0');
INSERT INTO flowsheet_entries (entry_number, patient_ien, inr_date, inr) VALUES (7, 1, '2026-12-01', '2.4');
)sql",
     // Consults, orders and complication reports start empty and point at what was there.
     {"SELECT count(*) = 0 FROM consults", "SELECT count(*) = 0 FROM lab_orders",
      "INSERT INTO consults (ien, patient_ien, service, requested_at, requested_by, reason) "
      "VALUES (1, 1, 'ANTICOAGULATION CONSULT', '2026-12-20', 'CARDIOLOGY', 'start warfarin') "
      "RETURNING completed_at IS NULL",
      "INSERT INTO orderable_items (ien, name) VALUES (4821, 'INR') RETURNING 1",
      "INSERT INTO lab_orders (patient_ien, provider_duz, location, item_ien, collect_date, ordered_by, "
      "ordered_at) VALUES (1, 101, '210', 4821, '2026-12-29', 101, '2026-12-22T08:00:00') RETURNING 1",
      "INSERT INTO complication_reports (entry_number, code, filed_by, filed_at) "
      "VALUES (7, 10, 101, '2026-12-22T08:00:00') RETURNING 1"}},
    {10,
     R"sql(
INSERT INTO patients (ien, name, sex, birth_date, ssn) VALUES (1, 'OLD,PATIENT', 'M', '1940-02-03', '');
INSERT INTO profiles (patient_ien, inr_goal) VALUES (1, '2.0-3.0');
INSERT INTO flowsheet_entries (patient_ien, inr_date, inr, hct_value, hct_date)
    VALUES (1, '2026-11-01', '2.4', '41.0', '2026-11-01'), (1, '2026-12-01', '2.6', '', NULL);
)sql",
     // The older server's blood counts are found through the new index.
     {"SELECT count(*) = 1 FROM flowsheet_entries INDEXED BY flowsheet_blood_counts WHERE patient_ien = 1 "
      "AND hct_value <> '' AND hct_date IS NOT NULL AND in_progress = 0"},
     nullptr,
     {"SELECT count(*) = 1 FROM flowsheet_entries WHERE patient_ien = 1 "
      "AND hct_value <> '' AND hct_date IS NOT NULL AND in_progress = 0",
      "SELECT count(*) = 1 FROM pg_indexes WHERE indexname = 'flowsheet_blood_counts'"}},
    {11,
     R"sql(
INSERT INTO lexicon_terms (id, code_sys, code, code_key, text, level) VALUES
    (1000001, 'ICD-10-CM', 'I48.91', 'I4891', 'Unspecified atrial fibrillation', 4),
    (1000002, 'ICD-10-CM', 'I48.0', 'I480', 'Paroxysmal atrial fibrillation', 4);
INSERT INTO lexicon_words (lexicon_words) VALUES ('rebuild');
)sql",
     // The vocabulary is filled from the index that was there.
     {"SELECT terms = 2 FROM lexicon_vocabulary WHERE word = 'fibrillation'",
      "SELECT terms = 1 FROM lexicon_vocabulary WHERE word = 'paroxysmal'"},
     R"sql(
INSERT INTO lexicon_terms (id, code_sys, code, code_key, text, level) VALUES
    (1000001, 'ICD-10-CM', 'I48.91', 'I4891', 'Unspecified atrial fibrillation', 4),
    (1000002, 'ICD-10-CM', 'I48.0', 'I480', 'Paroxysmal atrial fibrillation', 4);
INSERT INTO lexicon_words (word, term_id) VALUES ('unspecified', 1000001), ('atrial', 1000001),
    ('fibrillation', 1000001), ('paroxysmal', 1000002), ('atrial', 1000002), ('fibrillation', 1000002);
)sql",
     {"SELECT terms = 2 FROM lexicon_vocabulary WHERE word = 'fibrillation'",
      "SELECT terms = 1 FROM lexicon_vocabulary WHERE word = 'paroxysmal'"}},
    {12,
     R"sql(
UPDATE site_values SET value = '5' WHERE name = 'attempt_limit';
)sql",
     // The sign-on throttle comes with its defaults; the site's own values stay as they were.
     {"SELECT value = '900' FROM site_values WHERE name = 'throttle_window_seconds'",
      "SELECT value = '10' FROM site_values WHERE name = 'throttle_code_limit'",
      "SELECT value = '50' FROM site_values WHERE name = 'throttle_address_limit'",
      "SELECT value = '5' FROM site_values WHERE name = 'attempt_limit'"}},
    {13,
     R"sql(
INSERT INTO patients (ien, name, sex, birth_date, ssn) VALUES (1, 'OLD,PATIENT', 'F', '1950-01-01', '');
INSERT INTO users (duz, name, access_lookup, verify_hash, verify_expires)
    VALUES (101, 'OLD,USER', '01', 'hash', '2026-01-31');
INSERT INTO notes (ien, patient_ien, title, author_duz, created)
    VALUES (1, 1, 'ANTICOAGULATION INTERIM NOTE', 101, '2026-12-22T08:00:00');
INSERT INTO note_lines (note_ien, line, text) VALUES (1, 1, 'first words');
INSERT INTO note_versions (note_ien, author_duz, status, location, replaced_by, replaced_at)
    VALUES (1, 101, 'unsigned', '', 101, '2026-12-22T09:00:00');
)sql",
     // An earlier state of a note takes the lines it had.
     {"INSERT INTO note_line_versions (version_seq, line, text) SELECT seq, 1, 'first words' FROM "
      "note_versions WHERE note_ien = 1 RETURNING 1"}},
    {14,
     R"sql(
INSERT INTO clinics (ien, name, clinic_key) VALUES (5, 'OLD CLINIC', '5;500');
INSERT INTO clinic_parameters (clinic_ien, name, value) VALUES (5, 'letter_heading', 'Old Clinic');
)sql",
     // No clinic has a protocol of its own yet; an existing clinic takes one with its bands.
     {"SELECT count(*) = 0 FROM dose_protocols",
      "INSERT INTO dose_protocols (clinic_ien, name, reviewed_on, set_at) "
      "VALUES (5, 'Old clinic dosing', '2026-11-04', '2026-12-22T08:00:00') RETURNING 1",
      "INSERT INTO dose_protocol_bands (clinic_ien, seq, upper_end, upper_offset, upper_inclusive, "
      "change_percent, omit_doses, recheck_days, advice) VALUES (5, 1, 'L', 0, 0, 10, 0, 14, 'Below goal'), "
      "(5, 2, NULL, NULL, NULL, 0, 0, NULL, 'In goal or above') RETURNING 1"}},
    {15,
     R"sql(
INSERT INTO clinics (ien, name, clinic_key) VALUES (1, 'OLD CLINIC', '1;500');
INSERT INTO patients (ien, name, sex, birth_date, ssn) VALUES (1, 'OLD,PATIENT', 'M', '1940-02-03', '');
INSERT INTO profiles (patient_ien, clinic_ien, inr_goal) VALUES (1, 1, '2.0-3.0');
)sql",
     // The older server's profiles are found by their clinic through the new index.
     {"SELECT count(*) = 1 FROM profiles INDEXED BY profiles_by_clinic WHERE clinic_ien = 1"},
     nullptr,
     {"SELECT count(*) = 1 FROM pg_indexes WHERE indexname = 'profiles_by_clinic'"}},
    {16,
     R"sql(
INSERT INTO users (duz, name, access_lookup, verify_hash) VALUES (101, 'OLD,USER', '01', 'hash');
)sql",
     // No server runs yet and nothing is held; the tables take a process, a lock and a failure.
     {"SELECT count(*) = 0 FROM record_locks", "SELECT count(*) = 0 FROM sign_on_failures",
      "INSERT INTO server_processes (started_at) VALUES ('2027-01-03T04:00:00') RETURNING id = 1",
      "INSERT INTO record_locks (name, server_id, session_id, duz, taken_at) "
      "VALUES ('chart 1', 1, 1, 101, '2027-01-03T04:00:00') RETURNING 1",
      "INSERT INTO sign_on_failures (key, at_ms) VALUES ('address 127.0.0.1', 1) RETURNING 1"}},
    {17,
     R"sql(
INSERT INTO patients (ien, name, sex, birth_date, ssn) VALUES (1, 'OLD,PATIENT', 'M', '1940-02-03', '');
INSERT INTO profiles (patient_ien, inr_goal) VALUES (1, '2.0-3.0');
INSERT INTO flowsheet_entries (patient_ien, inr_date, inr, in_progress)
    VALUES (1, '2026-11-01', '2.4', 0), (1, '2026-12-01', '', 1);
)sql",
     // The older server's completed visits are found through the new index, the one in progress not.
     {"SELECT inr = '2.4' FROM flowsheet_entries INDEXED BY flowsheet_completed_visits WHERE patient_ien = 1 "
      "AND in_progress = 0"},
     nullptr,
     {"SELECT inr = '2.4' FROM flowsheet_entries WHERE patient_ien = 1 AND in_progress = 0",
      "SELECT count(*) = 1 FROM pg_indexes WHERE indexname = 'flowsheet_completed_visits'"}},
};

QStringList tables(Database &db) {
    QStringList out;
    // The schema's version is not a row of the store's on either engine.
    Query q =
        db.query(db.pick("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                         "SELECT table_name FROM information_schema.tables WHERE table_schema = "
                         "current_schema() AND table_type = 'BASE TABLE' AND table_name <> 'store_schema'"));
    while (q.next())
        out << q.text(0);
    out.sort();
    return out;
}

// Every row of every table, each as its quoted values, in a fixed order.
QStringList contents(Database &db) {
    QStringList out;
    for (const QString &table : tables(db)) {
        QStringList columns;
        const bool sqlite = db.engine() == Engine::SQLite;
        Query info = sqlite
                         ? db.query(QStringLiteral("PRAGMA table_info(%1)").arg(table).toUtf8().constData())
                         : db.query("SELECT ordinal_position, column_name FROM information_schema.columns "
                                    "WHERE table_schema = current_schema() AND table_name = ?1 "
                                    "ORDER BY ordinal_position");
        if (!sqlite)
            info.bind(1, table);
        while (info.next())
            columns << QString::fromLatin1(sqlite ? "quote(%1)" : "quote_nullable(%1)").arg(info.text(1));
        Query rows = db.query(
            QStringLiteral("SELECT %1 FROM %2").arg(columns.join("||','||"), table).toUtf8().constData());
        QStringList tableRows;
        while (rows.next())
            tableRows << table + u':' + rows.text(0);
        tableRows.sort();
        out << tableRows;
    }
    return out;
}

} // namespace

class TestServerMigrations : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QStringList made; // databases made in the PostgreSQL cluster

    QString location(int version) {
        if (!ServerProcess::onPostgreSQL())
            return dir.filePath(QStringLiteral("step%1.db").arg(version));
        made << ServerProcess::newPostgresDatabase();
        return made.last();
    }

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void cleanupTestCase() {
        for (const QString &database : std::as_const(made))
            ServerProcess::dropPostgresDatabase(database);
    }

    void everyStepHasAnUpgradeTest() {
        QList<int> versions;
        for (const Step &s : steps)
            versions << s.version;
        QCOMPARE(versions, Migrations::versions());
        QCOMPARE(versions.last(), Migrations::latestVersion());
    }

    void aStepKeepsTheDataOfTheStepBefore_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < steps.size(); ++i)
            QTest::addRow("step %d", steps[i].version) << i;
    }
    void aStepKeepsTheDataOfTheStepBefore() {
        QFETCH(int, index);
        const Step &step = steps[index];
        const QString path = location(step.version);
        QVERIFY(!path.isEmpty());
        const bool postgres = ServerProcess::onPostgreSQL();
        const int stepBefore = index == 0 ? 0 : steps[index - 1].version;
        QStringList before, tablesBefore;
        {
            Database db(path, true);
            Migrations::migrate(db, stepBefore);
            QCOMPARE(db.schemaVersion(), stepBefore);
            Transaction transaction(db);
            db.execScript(postgres && step.postgresBefore ? step.postgresBefore : step.before);
            transaction.commit();
            before = contents(db);
            tablesBefore = tables(db);
        }
        Database db(path, false);
        Migrations::migrate(db, step.version);
        QCOMPARE(db.schemaVersion(), step.version);
        // What was there is there, row for row; a step only adds (tables, or rows to old ones).
        const QStringList after = contents(db);
        QStringList kept;
        for (const QString &row : after)
            if (tablesBefore.contains(row.section(u':', 0, 0)))
                kept << row;
        for (const QString &row : before)
            QVERIFY2(kept.contains(row), qPrintable(row));
        Transaction transaction(db);
        for (const char *check :
             postgres && !step.postgresChecks.isEmpty() ? step.postgresChecks : step.checks) {
            Query q = db.query(check);
            QVERIFY2(q.next() && q.integer(0) == 1, check);
        }
    }
};

QTEST_GUILESS_MAIN(TestServerMigrations)
#include "tst_server_migrations.moc"
