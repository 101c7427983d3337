// Reading a single-sign-on token the workstation hands over: the issuer's signature over the
// assertion, its validity period and the user's security identifier.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct CheckedToken {
    QString secId; // empty: the token is refused, the reason says why
    QString upn;
    QString reason;
};

// The token is the service's answer on one line: a saml:Assertion element followed by a
// ds:SignatureValue element holding the base64 Ed25519 signature of the assertion's exact text,
// from "<saml:Assertion" to "</saml:Assertion>" inclusive, in UTF-8.
CheckedToken CheckSsoToken(const QString &token, const QList<QByteArray> &issuerKeys,
                           const QString &secIdAttribute, const QDateTime &now);
