// The server's store, in a SQLite file or a PostgreSQL database: the schema brought up to date on
// opening, the site's values, and the hasher for codes under this database's own key.
#pragma once

#include "CodeHash.h"
#include "Database.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

struct SiteValues {
    QString serverName;
    QString volume;
    QString uci;
    QString domainName;
    bool production = false;
    int brokerTimeoutSeconds = 180;
    QString introText;
    int attemptLimit = 3;
    int verifyMinLength = 8;
    int verifyMaxLength = 20;
    int verifyHistory = 5;
    int verifyLifetimeDays = 90; // 0: verify codes never expire
    HashCost hashCost{2, 16u << 20};
    // Wrong sign-on codes over fresh connections: past a limit within the window (per access code,
    // per workstation address) attempts are refused unjudged until the window has passed.
    int throttleWindowSeconds = 900;
    int throttleCodeLimit = 10;
    int throttleAddressLimit = 50;
};

class Store {
public:
    // A new store at location (a SQLite file that must not exist, or an empty PostgreSQL
    // database): schema, default site values and a fresh access-code key. Throws StoreError.
    static std::unique_ptr<Store> create(const QString &location);
    // An existing store, migrated to this server's schema. Throws StoreError.
    static std::unique_ptr<Store> open(const QString &location);

    // The database file or connection string, for opening another connection to it (one per
    // worker thread).
    const QString &path() const { return where; }
    Database &db() { return database; }
    const SiteValues &site() const { return values; }
    const CodeHasher &hasher() const { return *codeHasher; }

    // Changes one site value (names as in the site_values table), inside the caller's
    // transaction; throws StoreError, having changed nothing, for an unknown name or a value that
    // does not parse.
    void setSiteValue(const QString &name, const QString &value);

private:
    Store(const QString &location, bool create);
    QHash<QString, QString> storedSiteValues();
    static SiteValues parseSiteValues(const QHash<QString, QString> &raw);
    CodeHasher hasherFor(const SiteValues &site);
    void load();

    QString where;
    Database database;
    SiteValues values;
    std::optional<CodeHasher> codeHasher;
};
