#include "Migrations.h"

#include "Database.h"

#include <QString>

namespace {

// A step is written once, in the SQL both engines read (as SQLite writes it: INTEGER, BLOB, an
// INTEGER PRIMARY KEY that numbers new rows; the PostgreSQL engine reads those as its own
// types). Only a step that needs what one engine alone has (SQLite's full-text tables) gives
// PostgreSQL a text of its own.
struct Migration {
    int version;
    const char *sql;
    const char *postgresql = nullptr;
};

// Append only: a step that has shipped is never edited, because databases already ran it.
const Migration migrations[] = {
    {1, R"sql(
CREATE TABLE store_keys (
    name TEXT PRIMARY KEY,
    key BLOB NOT NULL
) WITHOUT ROWID;

CREATE TABLE site_values (
    name TEXT PRIMARY KEY,
    value TEXT NOT NULL
) WITHOUT ROWID;

INSERT INTO site_values (name, value) VALUES
    ('server_name', 'ANTICOAG'),
    ('volume', 'ACM'),
    ('uci', 'ACM'),
    ('domain_name', 'ANTICOAG.LOCAL'),
    ('production', '0'),
    ('broker_timeout', '180'),
    ('intro_text', 'Anticoagulation Management clinical server.'),
    ('attempt_limit', '3'),
    ('verify_min_length', '8'),
    ('verify_max_length', '20'),
    ('verify_history', '5'),
    ('verify_lifetime_days', '90'),
    ('hash_opslimit', '2'),
    ('hash_memlimit', '16777216');

CREATE TABLE divisions (
    ien INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    station_number TEXT NOT NULL UNIQUE
);

CREATE TABLE users (
    duz INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    standard_name TEXT NOT NULL DEFAULT '',
    title TEXT NOT NULL DEFAULT '',
    service_section TEXT NOT NULL DEFAULT '',
    language TEXT NOT NULL DEFAULT '',
    dtime INTEGER NOT NULL DEFAULT 300,
    kpid TEXT NOT NULL DEFAULT '',
    access_lookup BLOB NOT NULL UNIQUE,
    verify_hash TEXT NOT NULL,
    verify_expires TEXT,
    esig_hash TEXT,
    last_signon TEXT
);

CREATE TABLE verify_history (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    duz INTEGER NOT NULL REFERENCES users ON DELETE CASCADE,
    hash TEXT NOT NULL
);
CREATE INDEX verify_history_by_user ON verify_history (duz, seq);

CREATE TABLE user_keys (
    duz INTEGER NOT NULL REFERENCES users ON DELETE CASCADE,
    key_name TEXT NOT NULL,
    PRIMARY KEY (duz, key_name)
) WITHOUT ROWID;

CREATE TABLE options (
    name TEXT PRIMARY KEY,
    description TEXT NOT NULL DEFAULT ''
) WITHOUT ROWID;

INSERT INTO options (name, description) VALUES
    ('QXAM ANTICOAGULATION CONTEXT', 'Anticoagulation Management');

CREATE TABLE user_options (
    duz INTEGER NOT NULL REFERENCES users ON DELETE CASCADE,
    option_name TEXT NOT NULL REFERENCES options,
    PRIMARY KEY (duz, option_name)
) WITHOUT ROWID;

CREATE TABLE user_divisions (
    duz INTEGER NOT NULL REFERENCES users ON DELETE CASCADE,
    division_ien INTEGER NOT NULL REFERENCES divisions,
    is_default INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (duz, division_ien)
) WITHOUT ROWID;
CREATE UNIQUE INDEX one_default_division ON user_divisions (duz) WHERE is_default = 1;
)sql"},
    // Patients as the record application registers them, the anticoagulation file (profiles and
    // flowsheet entries), laboratory results, the clinics with their parameters, and which patient
    // each user has selected in the record application.
    {2, R"sql(
CREATE TABLE patients (
    ien INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    sex TEXT NOT NULL CHECK (sex IN ('M', 'F', '')),
    birth_date TEXT NOT NULL,
    ssn TEXT NOT NULL,
    street1 TEXT NOT NULL DEFAULT '',
    street2 TEXT NOT NULL DEFAULT '',
    street3 TEXT NOT NULL DEFAULT '',
    city TEXT NOT NULL DEFAULT '',
    state TEXT NOT NULL DEFAULT '',
    zip TEXT NOT NULL DEFAULT '',
    bad_address INTEGER NOT NULL DEFAULT 0,
    home_phone TEXT NOT NULL DEFAULT '',
    work_phone TEXT NOT NULL DEFAULT '',
    -- A temporary address is in force from its start to its end date, both included.
    temp_street1 TEXT NOT NULL DEFAULT '',
    temp_street2 TEXT NOT NULL DEFAULT '',
    temp_street3 TEXT NOT NULL DEFAULT '',
    temp_city TEXT NOT NULL DEFAULT '',
    temp_state TEXT NOT NULL DEFAULT '',
    temp_zip TEXT NOT NULL DEFAULT '',
    temp_from TEXT,
    temp_to TEXT
);

CREATE TABLE user_selections (
    duz INTEGER PRIMARY KEY REFERENCES users ON DELETE CASCADE,
    patient_ien INTEGER NOT NULL REFERENCES patients
);

CREATE TABLE clinics (
    ien INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    clinic_key TEXT NOT NULL UNIQUE
);

CREATE TABLE clinic_parameters (
    clinic_ien INTEGER NOT NULL REFERENCES clinics ON DELETE CASCADE,
    name TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (clinic_ien, name)
) WITHOUT ROWID;

CREATE TABLE indications (
    seq INTEGER PRIMARY KEY,
    text TEXT NOT NULL,
    icd9 TEXT NOT NULL,
    icd10 TEXT NOT NULL
);

CREATE TABLE profiles (
    patient_ien INTEGER PRIMARY KEY REFERENCES patients,
    clinic_ien INTEGER REFERENCES clinics,
    inr_goal TEXT NOT NULL DEFAULT '',
    indication_text TEXT NOT NULL DEFAULT '',
    indication_code TEXT NOT NULL DEFAULT '',
    next_draw_date TEXT,
    next_draw_time TEXT,
    start_date TEXT NOT NULL DEFAULT '',
    stop_date TEXT NOT NULL DEFAULT '',
    duration TEXT NOT NULL DEFAULT '',
    signed_agreement TEXT NOT NULL DEFAULT 'N',
    orientation_date TEXT NOT NULL DEFAULT '',
    complexity INTEGER NOT NULL DEFAULT 0,
    message_permission TEXT NOT NULL DEFAULT '1',
    am_meds TEXT NOT NULL DEFAULT '0',
    temp_save_marker TEXT NOT NULL DEFAULT '',
    fee_basis INTEGER NOT NULL DEFAULT 0,
    fee_basis_expires TEXT,
    provider_duz INTEGER,
    standing_order_expires TEXT,
    reminder_date TEXT,
    next_day_callback INTEGER NOT NULL DEFAULT 0,
    no_draw_days TEXT NOT NULL DEFAULT '',
    lmwh_bridging INTEGER NOT NULL DEFAULT 0
);

-- The memo lists of a profile: special instructions, risks, people allowed to take a message,
-- the reminder text and bridging comments.
CREATE TABLE profile_lines (
    patient_ien INTEGER NOT NULL REFERENCES profiles ON DELETE CASCADE,
    kind TEXT NOT NULL CHECK (kind IN ('instructions', 'risks', 'people', 'reminder', 'bridging')),
    seq INTEGER NOT NULL,
    text TEXT NOT NULL,
    PRIMARY KEY (patient_ien, kind, seq)
) WITHOUT ROWID;

CREATE TABLE flowsheet_entries (
    entry_number INTEGER PRIMARY KEY AUTOINCREMENT,
    patient_ien INTEGER NOT NULL REFERENCES profiles,
    inr_date TEXT NOT NULL,
    inr TEXT NOT NULL DEFAULT '',
    lab_location TEXT NOT NULL DEFAULT '',
    lab_phone TEXT NOT NULL DEFAULT '',
    lab_fax TEXT NOT NULL DEFAULT '',
    pill_strength TEXT NOT NULL DEFAULT '',
    weekly_dose TEXT NOT NULL DEFAULT '',
    daily_doses TEXT NOT NULL DEFAULT '',
    patient_notice TEXT NOT NULL DEFAULT '',
    encounter_datetime TEXT NOT NULL DEFAULT '',
    entered_by INTEGER REFERENCES users,
    indication TEXT NOT NULL DEFAULT '',
    inr_goal TEXT NOT NULL DEFAULT '',
    show_code INTEGER NOT NULL DEFAULT 0,
    hct_value TEXT NOT NULL DEFAULT '',
    hct_date TEXT,
    hct_location TEXT NOT NULL DEFAULT '',
    complex INTEGER NOT NULL DEFAULT 0,
    in_progress INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX flowsheet_by_patient ON flowsheet_entries (patient_ien, inr_date, entry_number);

CREATE TABLE flowsheet_lines (
    entry_number INTEGER NOT NULL REFERENCES flowsheet_entries ON DELETE CASCADE,
    kind TEXT NOT NULL CHECK (kind IN ('comment', 'complication')),
    seq INTEGER NOT NULL,
    text TEXT NOT NULL,
    PRIMARY KEY (entry_number, kind, seq)
) WITHOUT ROWID;

CREATE TABLE lab_results (
    id INTEGER PRIMARY KEY,
    patient_ien INTEGER NOT NULL REFERENCES patients,
    test TEXT NOT NULL CHECK (test IN ('INR', 'HCT', 'HGB')),
    value TEXT NOT NULL,
    collected TEXT NOT NULL
);
CREATE INDEX lab_results_by_patient ON lab_results (patient_ien, test, collected);
)sql"},
    // The clinical lexicon: code sets as trees of terms (chapter, sub-chapter, category, code) and a
    // full-text index over their wording that keeps no copy of the text.
    {3, R"sql(
CREATE TABLE lexicon_terms (
    id INTEGER PRIMARY KEY,
    code_sys TEXT NOT NULL,
    code TEXT NOT NULL,
    code_key TEXT NOT NULL,
    text TEXT NOT NULL,
    parent_id INTEGER REFERENCES lexicon_terms,
    level INTEGER NOT NULL CHECK (level BETWEEN 1 AND 4), -- chapter, sub-chapter, category, code
    has_children INTEGER NOT NULL DEFAULT 0,
    target_code TEXT NOT NULL DEFAULT ''
);
CREATE INDEX lexicon_terms_by_code ON lexicon_terms (code_sys, code_key);
CREATE INDEX lexicon_terms_by_parent ON lexicon_terms (parent_id);
CREATE VIRTUAL TABLE lexicon_words USING fts5(text, content='lexicon_terms', content_rowid='id', detail='none');
)sql",
     // PostgreSQL: the words of each term, folded as the SQLite index folds them, one row each.
     R"sql(
CREATE TABLE lexicon_terms (
    id INTEGER PRIMARY KEY,
    code_sys TEXT NOT NULL,
    code TEXT NOT NULL,
    code_key TEXT NOT NULL,
    text TEXT NOT NULL,
    parent_id INTEGER REFERENCES lexicon_terms,
    level INTEGER NOT NULL CHECK (level BETWEEN 1 AND 4), -- chapter, sub-chapter, category, code
    has_children INTEGER NOT NULL DEFAULT 0,
    target_code TEXT NOT NULL DEFAULT ''
);
CREATE INDEX lexicon_terms_by_code ON lexicon_terms (code_sys, code_key);
CREATE INDEX lexicon_terms_by_parent ON lexicon_terms (parent_id);
CREATE TABLE lexicon_words (
    word TEXT NOT NULL,
    term_id INTEGER NOT NULL,
    PRIMARY KEY (word, term_id)
);
)sql"},
    // Single sign-on: the token issuers the site trusts, the context manager's values, and the
    // token identities bound to server users.
    {4, R"sql(
INSERT INTO site_values (name, value) VALUES
    ('token_issuer_keys', ''),
    ('token_secid_attribute', 'urn:tarsa:names:secid'),
    ('ccow_token', ''),
    ('ccow_vault_first', ''),
    ('ccow_vault_second', ''),
    ('iam_bind_key', '');

CREATE TABLE token_identities (
    secid TEXT PRIMARY KEY,
    duz INTEGER NOT NULL REFERENCES users ON DELETE CASCADE,
    upn TEXT NOT NULL DEFAULT '',
    bound_at TEXT NOT NULL
) WITHOUT ROWID;
)sql"},
    // Progress notes: the document with its lines, every earlier state of a note with who changed it
    // and when, which titles need a cosigner for which kind of user, and each user's usual cosigner.
    {5, R"sql(
CREATE TABLE notes (
    ien INTEGER PRIMARY KEY,
    patient_ien INTEGER NOT NULL REFERENCES patients,
    title TEXT NOT NULL,
    visit TEXT NOT NULL DEFAULT '',
    author_duz INTEGER NOT NULL REFERENCES users,
    status TEXT NOT NULL DEFAULT 'unsigned' CHECK (status IN ('unsigned', 'signed', 'deleted')),
    cosigner_duz INTEGER REFERENCES users,
    location TEXT NOT NULL DEFAULT '',
    created TEXT NOT NULL,
    signed_at TEXT
);
CREATE INDEX notes_by_patient ON notes (patient_ien, ien);

CREATE TABLE note_lines (
    note_ien INTEGER NOT NULL REFERENCES notes,
    line INTEGER NOT NULL,
    text TEXT NOT NULL,
    PRIMARY KEY (note_ien, line)
) WITHOUT ROWID;

CREATE TABLE note_versions (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    note_ien INTEGER NOT NULL REFERENCES notes,
    author_duz INTEGER NOT NULL,
    status TEXT NOT NULL,
    cosigner_duz INTEGER,
    location TEXT NOT NULL,
    signed_at TEXT,
    replaced_by INTEGER NOT NULL REFERENCES users,
    replaced_at TEXT NOT NULL
);
CREATE INDEX note_versions_by_note ON note_versions (note_ien, seq);

CREATE TABLE note_cosign_rules (
    title TEXT NOT NULL,
    user_title TEXT NOT NULL,
    PRIMARY KEY (title, user_title)
) WITHOUT ROWID;

CREATE TABLE default_cosigners (
    duz INTEGER PRIMARY KEY REFERENCES users,
    cosigner_duz INTEGER NOT NULL REFERENCES users
);
)sql"},
    // Earlier versions of a filed profile as they were answered, with who replaced them and when;
    // each clinic's team list (the patients to be called back) and the clinics' appointments.
    {6, R"sql(
CREATE TABLE profile_versions (
    id INTEGER PRIMARY KEY,
    patient_ien INTEGER NOT NULL REFERENCES profiles,
    replaced_at TEXT NOT NULL,
    replaced_by INTEGER NOT NULL REFERENCES users,
    profile TEXT NOT NULL
);
CREATE INDEX profile_versions_by_patient ON profile_versions (patient_ien, id);
CREATE TABLE team_lists (
    clinic_ien INTEGER PRIMARY KEY REFERENCES clinics
);
-- A patient taken off a team list keeps the row, with who took him off and when.
CREATE TABLE team_list_members (
    id INTEGER PRIMARY KEY,
    clinic_ien INTEGER NOT NULL REFERENCES team_lists,
    patient_ien INTEGER NOT NULL REFERENCES patients,
    added_at TEXT NOT NULL,
    removed_at TEXT,
    removed_by INTEGER REFERENCES users
);
CREATE INDEX team_list_members_by_clinic ON team_list_members (clinic_ien, patient_ien);
CREATE TABLE appointments (
    id INTEGER PRIMARY KEY,
    patient_ien INTEGER NOT NULL REFERENCES patients,
    clinic_ien INTEGER NOT NULL REFERENCES clinics,
    at TEXT NOT NULL
);
CREATE INDEX appointments_by_patient ON appointments (patient_ien, clinic_ien, at);
)sql"},
    // Completing a visit: what a filed entry carries besides the flowsheet's columns (the clinic,
    // the complication's code and date, the patient's instructions), the entries in progress that
    // a later filing took the place of (kept, with the entry that replaced them, who and when), the
    // encounters with their service-connection answers (an encounter filed again for the same visit
    // keeps the earlier one, marked replaced), and each patient's service-connected disabilities and
    // the questions that apply to the patient's visits.
    {7, R"sql(
CREATE TABLE entry_filings (
    entry_number INTEGER PRIMARY KEY REFERENCES flowsheet_entries ON DELETE CASCADE,
    clinic_ien INTEGER REFERENCES clinics,
    complication_code INTEGER NOT NULL DEFAULT 0,
    complication_date TEXT,
    filed_at TEXT NOT NULL
);
CREATE TABLE entry_instructions (
    entry_number INTEGER NOT NULL REFERENCES flowsheet_entries ON DELETE CASCADE,
    seq INTEGER NOT NULL,
    text TEXT NOT NULL,
    PRIMARY KEY (entry_number, seq)
) WITHOUT ROWID;
-- The completed entry stays named after a correction deletes it, so the entry in progress it
-- replaced stays replaced.
CREATE TABLE entry_replacements (
    entry_number INTEGER PRIMARY KEY REFERENCES flowsheet_entries ON DELETE CASCADE,
    replaced_by_entry INTEGER NOT NULL,
    replaced_at TEXT NOT NULL,
    replaced_by INTEGER NOT NULL REFERENCES users
);
CREATE TABLE encounters (
    id INTEGER PRIMARY KEY,
    patient_ien INTEGER NOT NULL REFERENCES patients,
    provider_duz INTEGER NOT NULL REFERENCES users,
    cosigner_duz INTEGER REFERENCES users,
    encounter_code TEXT NOT NULL,
    visit_type TEXT NOT NULL,
    diagnosis_code TEXT NOT NULL,
    -- The service-connection answers: NULL unanswered, 0 No, 1 Yes.
    sc INTEGER, ao INTEGER, ir INTEGER, ec INTEGER, mst INTEGER, hnc INTEGER, cv INTEGER, shad INTEGER,
    location TEXT NOT NULL,
    encounter_datetime TEXT NOT NULL,
    encounter_type TEXT NOT NULL,
    indication_text TEXT NOT NULL,
    primary_code TEXT NOT NULL DEFAULT '',
    primary_text TEXT NOT NULL DEFAULT '',
    secondary_code TEXT NOT NULL DEFAULT '',
    secondary_text TEXT NOT NULL DEFAULT '',
    filed_by INTEGER NOT NULL REFERENCES users,
    filed_at TEXT NOT NULL,
    replaced_at TEXT,
    replaced_by INTEGER REFERENCES users
);
CREATE INDEX encounters_by_visit ON encounters (patient_ien, encounter_datetime);
CREATE TABLE service_disabilities (
    patient_ien INTEGER NOT NULL REFERENCES patients,
    seq INTEGER NOT NULL,
    text TEXT NOT NULL,
    PRIMARY KEY (patient_ien, seq)
) WITHOUT ROWID;
-- A row: the question applies to the patient's visits, with the answer the server suggests.
CREATE TABLE service_questions (
    patient_ien INTEGER NOT NULL REFERENCES patients,
    question TEXT NOT NULL CHECK (question IN ('SC', 'AO', 'IR', 'EC', 'MST', 'HNC', 'CV', 'SHAD')),
    default_yes INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (patient_ien, question)
) WITHOUT ROWID;
)sql"},
    // Every earlier version of a corrected or deleted flowsheet entry, the whole row with its lines,
    // with who changed it and when. A deleted entry leaves the flowsheet but keeps its versions,
    // so the entry number refers to no row then.
    {8, R"sql(
CREATE TABLE flowsheet_entry_versions (
    id INTEGER PRIMARY KEY,
    entry_number INTEGER NOT NULL,
    patient_ien INTEGER NOT NULL REFERENCES patients,
    change TEXT NOT NULL CHECK (change IN ('edited', 'deleted')),
    replaced_at TEXT NOT NULL,
    replaced_by INTEGER NOT NULL REFERENCES users,
    entry TEXT NOT NULL
);
CREATE INDEX flowsheet_entry_versions_by_patient ON flowsheet_entry_versions (patient_ien, entry_number, id);
)sql"},
    // The services around a visit: consult requests to the anticoagulation service and how each was
    // resolved, the laboratory's orderable items and the lab orders placed for a patient, and the
    // complication reports filed on their own (each a flowsheet entry of its own).
    {9, R"sql(
CREATE TABLE consults (
    ien INTEGER PRIMARY KEY,
    patient_ien INTEGER NOT NULL REFERENCES patients,
    service TEXT NOT NULL,
    requested_at TEXT NOT NULL,
    requested_by TEXT NOT NULL,
    reason TEXT NOT NULL,
    completed_at TEXT,
    completed_by INTEGER REFERENCES users,
    note_ien INTEGER REFERENCES notes,
    provider_duz INTEGER REFERENCES users
);
CREATE INDEX consults_by_patient ON consults (patient_ien, service, ien);
CREATE TABLE orderable_items (
    ien INTEGER PRIMARY KEY,
    name TEXT NOT NULL
);
CREATE TABLE lab_orders (
    id INTEGER PRIMARY KEY,
    patient_ien INTEGER NOT NULL REFERENCES patients,
    provider_duz INTEGER NOT NULL REFERENCES users,
    location TEXT NOT NULL,
    item_ien INTEGER NOT NULL REFERENCES orderable_items,
    collect_date TEXT NOT NULL,
    collect_time TEXT,
    ordered_by INTEGER NOT NULL REFERENCES users,
    ordered_at TEXT NOT NULL
);
CREATE INDEX lab_orders_by_patient ON lab_orders (patient_ien, id);
CREATE TABLE complication_reports (
    entry_number INTEGER PRIMARY KEY REFERENCES flowsheet_entries ON DELETE CASCADE,
    code INTEGER NOT NULL,
    filed_by INTEGER NOT NULL REFERENCES users,
    filed_at TEXT NOT NULL
);
)sql"},
    // The figures read only the entries they answer from: the newest blood count is found through
    // an index of the entries that have one, newest last, instead of reading the whole flowsheet.
    {10, R"sql(
CREATE INDEX flowsheet_blood_counts ON flowsheet_entries (patient_ien, hct_date)
    WHERE hct_value <> '' AND hct_date IS NOT NULL AND in_progress = 0;
)sql"},
    // The words of the lexicon's full-text index with the number of terms each is in, for the
    // spelling suggestions of a search that finds little; filled from the index as it stands.
    {11, R"sql(
CREATE TABLE lexicon_vocabulary (
    word TEXT PRIMARY KEY,
    terms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE VIRTUAL TABLE temp.lexicon_word_counts USING fts5vocab(main, lexicon_words, row);
INSERT INTO lexicon_vocabulary (word, terms) SELECT term, doc FROM temp.lexicon_word_counts;
DROP TABLE temp.lexicon_word_counts;
)sql",
     R"sql(
CREATE TABLE lexicon_vocabulary (
    word TEXT PRIMARY KEY,
    terms INTEGER NOT NULL
);
INSERT INTO lexicon_vocabulary (word, terms) SELECT word, count(*) FROM lexicon_words GROUP BY word;
)sql"},
    // Sign-on guessing over fresh connections: the window wrong codes are counted over, and how
    // many it may hold per access code and per workstation address.
    {12, R"sql(
INSERT INTO site_values (name, value) VALUES
    ('throttle_window_seconds', '900'),
    ('throttle_code_limit', '10'),
    ('throttle_address_limit', '50');
)sql"},
    // A note's text may be changed while it is unsigned: each earlier state keeps the lines it had.
    {13, R"sql(
CREATE TABLE note_line_versions (
    version_seq INTEGER NOT NULL REFERENCES note_versions,
    line INTEGER NOT NULL,
    text TEXT NOT NULL,
    PRIMARY KEY (version_seq, line)
) WITHOUT ROWID;
)sql"},
    // A clinic's own maintenance dosing protocol: its name, when it was last reviewed, and its INR
    // bands, lowest first, each up to an edge relative to the patient's goal ('L' or 'H' plus
    // hundredths; the top band has none). A clinic without one uses the tool's built-in protocol.
    {14, R"sql(
CREATE TABLE dose_protocols (
    clinic_ien INTEGER PRIMARY KEY REFERENCES clinics ON DELETE CASCADE,
    name TEXT NOT NULL,
    reviewed_on TEXT NOT NULL,
    set_at TEXT NOT NULL
);
CREATE TABLE dose_protocol_bands (
    clinic_ien INTEGER NOT NULL REFERENCES dose_protocols ON DELETE CASCADE,
    seq INTEGER NOT NULL,
    upper_end TEXT,
    upper_offset INTEGER,
    upper_inclusive INTEGER,
    change_percent INTEGER NOT NULL,
    omit_doses INTEGER NOT NULL,
    recheck_days INTEGER,
    advice TEXT NOT NULL,
    PRIMARY KEY (clinic_ien, seq)
);
)sql"},
    // A clinic's workload reads the profiles of that clinic only, found by clinic instead of by
    // reading every patient's profile of the site, and the draws of the coming days by their day.
    {15, R"sql(
CREATE INDEX profiles_by_clinic ON profiles (clinic_ien, next_draw_date);
)sql"},
    // What the server processes serving one database share: each process while it runs, the
    // record locks its sessions hold, the locks another session released from under them, and the
    // wrong sign-on codes counted per access code and per workstation address.
    {16, R"sql(
CREATE TABLE server_processes (
    id INTEGER PRIMARY KEY,
    started_at TEXT NOT NULL
);
CREATE TABLE record_locks (
    name TEXT PRIMARY KEY,
    server_id INTEGER NOT NULL,
    session_id INTEGER NOT NULL,
    duz INTEGER NOT NULL,
    taken_at TEXT NOT NULL
);
CREATE INDEX record_locks_by_session ON record_locks (server_id, session_id);
CREATE TABLE lost_record_locks (
    name TEXT NOT NULL,
    server_id INTEGER NOT NULL,
    session_id INTEGER NOT NULL,
    PRIMARY KEY (name, server_id, session_id)
);
CREATE TABLE sign_on_failures (
    id INTEGER PRIMARY KEY,
    key TEXT NOT NULL,
    at_ms INTEGER NOT NULL
);
CREATE INDEX sign_on_failures_by_key ON sign_on_failures (key, at_ms);
)sql"},
    // A clinic's percent in goal finds each patient's newest completed visit at the end of his
    // part of an index of the completed entries alone, without reading the entries to skip one
    // still in progress.
    {17, R"sql(
CREATE INDEX flowsheet_completed_visits ON flowsheet_entries (patient_ien, inr_date, entry_number)
    WHERE in_progress = 0;
)sql"},
};

} // namespace

QList<int> Migrations::versions() {
    QList<int> out;
    for (const Migration &step : migrations)
        out << step.version;
    return out;
}

int Migrations::latestVersion() {
    return std::end(migrations)[-1].version;
}

void Migrations::migrate(Database &db) {
    migrate(db, latestVersion());
}

void Migrations::migrate(Database &db, int upTo) {
    const int current = db.schemaVersion();
    if (current > latestVersion())
        throw StoreError(QStringLiteral("the database has schema version %1, newer than this server's %2")
                             .arg(current)
                             .arg(latestVersion())
                             .toStdString());
    for (const Migration &step : migrations) {
        if (step.version <= current || step.version > upTo)
            continue;
        Transaction transaction(db);
        db.execScript(step.postgresql ? db.pick(step.sql, step.postgresql) : step.sql);
        db.setSchemaVersion(step.version);
        transaction.commit();
    }
}
