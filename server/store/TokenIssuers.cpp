/*
 * Reads the token settings from site_values and keeps the table that ties a security identifier to
 * a user number. Settings are queried on each call, not taken from the values Store holds in
 * memory, so a changed row counts at the next call.
 */
#include "TokenIssuers.h"

#include "Store.h"

#include <QRegularExpression>

#include <sodium.h>

QString TokenIssuers::siteValue(const QString &name) {
    Query q = store.db().query("SELECT value FROM site_values WHERE name = ?1");
    q.bind(1, name);
    return q.next() ? q.text(0) : QString();
}

QList<QByteArray> TokenIssuers::issuerKeys() {
    QList<QByteArray> keys;
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    for (const QString &text : siteValue("token_issuer_keys").split(separators, Qt::SkipEmptyParts)) {
        // fromBase64 skips characters outside the alphabet by default, so the size of the result
        // decides: an entry that decodes to 31 bytes is dropped, one of 32 is kept.
        const QByteArray key = QByteArray::fromBase64(text.toLatin1());
        if (key.size() == crypto_sign_PUBLICKEYBYTES)
            keys << key;
    }
    return keys;
}

QString TokenIssuers::secIdAttribute() {
    return siteValue("token_secid_attribute");
}

std::optional<qint64> TokenIssuers::boundUser(const QString &secId) {
    Query q = store.db().query("SELECT duz FROM token_identities WHERE secid = ?1");
    q.bind(1, secId);
    if (!q.next())
        return std::nullopt;
    return q.integer(0);
}

void TokenIssuers::bind(const QString &secId, qint64 duz, const QString &upn, const QDateTime &at) {
    // The conflict is on secid alone: binding the same identity again moves it to the new user and
    // refreshes upn and time.
    store.db()
        .query("INSERT INTO token_identities (secid, duz, upn, bound_at) VALUES (?1, ?2, ?3, ?4) "
               "ON CONFLICT (secid) DO UPDATE SET duz = excluded.duz, upn = excluded.upn, "
               "bound_at = excluded.bound_at")
        .bind(1, secId)
        .bind(2, duz)
        .bind(3, upn)
        .bind(4, at.toUTC().toString(Qt::ISODate))
        .exec();
}
