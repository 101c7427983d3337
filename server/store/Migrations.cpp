#include "Migrations.h"

#include "Database.h"

#include <QString>

namespace {

struct Migration {
    int version;
    const char *sql;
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
};

} // namespace

int Migrations::latestVersion() {
    return std::end(migrations)[-1].version;
}

void Migrations::migrate(Database &db) {
    const int current = db.userVersion();
    if (current > latestVersion())
        throw StoreError(QStringLiteral("the database has schema version %1, newer than this server's %2")
                             .arg(current)
                             .arg(latestVersion())
                             .toStdString());
    for (const Migration &step : migrations) {
        if (step.version <= current)
            continue;
        Transaction transaction(db);
        db.execScript(step.sql);
        // PRAGMA takes no bound parameters; the version is this program's own number.
        db.execScript(QStringLiteral("PRAGMA user_version = %1").arg(step.version).toUtf8().constData());
        transaction.commit();
    }
}
