/*
 * Opens or creates the store and keeps its site values parsed in memory beside a hasher built from
 * them. Both factories construct the object, which migrates the schema, and then load it; until
 * load has run there is no hasher to hand out. Values are stored as text and are parsed as a whole
 * set, both on loading and on a change, so a set that breaks a rule is refused before it replaces
 * the one in use.
 */
#include "Store.h"

#include "Migrations.h"

#include <QFileInfo>
#include <QHash>

namespace {

// Written by create and looked up by hasherFor; under another name, existing stores would fail to
// open for want of their key.
const char *const accessKeyName = "access_lookup";

// A missing name reads as empty text and is refused like any other non-number, as is a value too
// large for an int.
int wholeNumber(const QHash<QString, QString> &raw, const QString &name, int minimum) {
    bool ok = false;
    const int value = raw.value(name).toInt(&ok);
    if (!ok || value < minimum)
        throw StoreError(QStringLiteral("the site value %1 is \"%2\", not a whole number of at least %3")
                             .arg(name, raw.value(name))
                             .arg(minimum)
                             .toStdString());
    return value;
}

} // namespace

Store::Store(const QString &location, bool create) : where(location), database(location, create) {
    // Checked before migrating, so a store already there is refused without its schema being
    // touched. For SQLite, create has by then refused an existing file.
    if (create && database.schemaVersion() > 0)
        throw StoreError("the PostgreSQL database already holds a store; init fills an empty one");
    Migrations::migrate(database);
}

std::unique_ptr<Store> Store::create(const QString &location) {
    if (!Database::isPostgreSQL(location) && QFileInfo::exists(location))
        throw StoreError(QStringLiteral("%1 already exists").arg(location).toStdString());
    std::unique_ptr<Store> store(new Store(location, true));
    // The key is committed before load, which throws if it finds no key row.
    Transaction transaction(store->database);
    store->database.query("INSERT INTO store_keys (name, key) VALUES (?1, ?2)")
        .bind(1, accessKeyName)
        .bind(2, CodeHasher::newLookupKey())
        .exec();
    transaction.commit();
    store->load();
    return store;
}

std::unique_ptr<Store> Store::open(const QString &location) {
    if (!Database::isPostgreSQL(location) && !QFileInfo(location).isFile())
        throw StoreError(
            QStringLiteral("%1 does not exist; create it with init").arg(location).toStdString());
    std::unique_ptr<Store> store(new Store(location, false));
    if (store->database.schemaVersion() == 0)
        throw StoreError("the PostgreSQL database holds no store; create it with init");
    store->load();
    return store;
}

QHash<QString, QString> Store::storedSiteValues() {
    QHash<QString, QString> raw;
    Query q = database.query("SELECT name, value FROM site_values");
    while (q.next())
        raw.insert(q.text(0), q.text(1));
    return raw;
}

// Text values may be missing and are then empty, but each number must be present: the defaults in
// SiteValues do not stand in for a lost row.
SiteValues Store::parseSiteValues(const QHash<QString, QString> &raw) {
    SiteValues site;
    site.serverName = raw.value("server_name");
    site.volume = raw.value("volume");
    site.uci = raw.value("uci");
    site.domainName = raw.value("domain_name");
    site.production = wholeNumber(raw, "production", 0) != 0;
    site.brokerTimeoutSeconds = wholeNumber(raw, "broker_timeout", 1);
    site.introText = raw.value("intro_text");
    site.attemptLimit = wholeNumber(raw, "attempt_limit", 1);
    site.verifyMinLength = wholeNumber(raw, "verify_min_length", 1);
    // The minimum length must be parsed first, as it is the lower bound here. To go from 8 and 20
    // to 24 and 30, set the maximum first; a minimum of 24 against 20 is refused.
    site.verifyMaxLength = wholeNumber(raw, "verify_max_length", site.verifyMinLength);
    site.verifyHistory = wholeNumber(raw, "verify_history", 0);
    site.verifyLifetimeDays = wholeNumber(raw, "verify_lifetime_days", 0);
    site.throttleWindowSeconds = wholeNumber(raw, "throttle_window_seconds", 1);
    site.throttleCodeLimit = wholeNumber(raw, "throttle_code_limit", 1);
    site.throttleAddressLimit = wholeNumber(raw, "throttle_address_limit", 1);
    site.hashCost = {quint64(wholeNumber(raw, "hash_opslimit", 1)),
                     quint64(wholeNumber(raw, "hash_memlimit", 1))};
    return site;
}

// Takes the cost from the values passed in, not from the member, so setSiteValue can build a
// hasher for values not yet stored.
CodeHasher Store::hasherFor(const SiteValues &site) {
    Query key = database.query("SELECT key FROM store_keys WHERE name = ?1");
    key.bind(1, accessKeyName);
    if (!key.next())
        throw StoreError("the database has no access-code key; it was not made by init");
    return CodeHasher(key.blob(0), site.hashCost);
}

// The members are assigned only after parsing and the key lookup succeed, so a throw from either
// leaves them as they were.
void Store::load() {
    const SiteValues site = parseSiteValues(storedSiteValues());
    codeHasher = hasherFor(site);
    values = site;
}

void Store::setSiteValue(const QString &name, const QString &value) {
    QHash<QString, QString> raw = storedSiteValues();
    if (!raw.contains(name))
        throw StoreError(QStringLiteral("there is no site value named %1").arg(name).toStdString());
    raw.insert(name, value);
    // Checked before it is written, so a value that does not fit changes nothing.
    const SiteValues site = parseSiteValues(raw);
    // Built before the update as well, so a missing key also throws with nothing written. The
    // members change last, once the update has run.
    const CodeHasher newHasher = hasherFor(site);
    database.query("UPDATE site_values SET value = ?2 WHERE name = ?1").bind(1, name).bind(2, value).exec();
    codeHasher = newHasher;
    values = site;
}
