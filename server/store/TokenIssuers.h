// The single-sign-on side of the store: the token issuers the site trusts, the context manager's
// values, and the server user each token identity is bound to.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Store;

class TokenIssuers {
public:
    explicit TokenIssuers(Store &store) : store(store) {}

    // The issuers' public keys (site value token_issuer_keys: base64, separated by blanks or
    // commas); a value that is not a key of the right size is passed over.
    QList<QByteArray> issuerKeys();
    // The name of the attribute that carries the user's security identifier.
    QString secIdAttribute();
    // A site value of the token and context routes; empty when the site has not set it.
    QString siteValue(const QString &name);

    std::optional<qint64> boundUser(const QString &secId);
    // Binds the identity to the user, replacing an earlier binding of the same identity.
    void bind(const QString &secId, qint64 duz, const QString &upn, const QDateTime &at);

private:
    Store &store;
};
