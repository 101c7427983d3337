/*
 * Decides whether a sign-on token is accepted and whom it names. CheckSsoToken cuts the assertion
 * and its signature out of the raw text, verifies the signature, and then parses the assertion and
 * checks its period and identifier. The cutting works on text because the signature covers the
 * assertion exactly as sent, which parsing and writing the XML again could change. A refusal is a
 * result with an empty identifier and a reason.
 */
#include "SsoTokenCheck.h"

#include <QXmlStreamReader>

#include <sodium.h>

namespace {

// Finds the first opening text and the first closing text from there on; if either is missing the
// result is empty. In "a<b>x</b>" with ">" and "</b>", start is 3 and end is 5, so the exclusive
// form takes one character from 4, "x".
QString between(const QString &text, const QString &open, const QString &close, bool inclusive) {
    const qsizetype start = text.indexOf(open);
    const qsizetype end = start < 0 ? -1 : text.indexOf(close, start);
    if (end < 0)
        return {};
    return inclusive ? text.mid(start, end + close.size() - start)
                     : text.mid(start + open.size(), end - start - open.size());
}

// One matching key is enough, so several issuer keys can be in use at once. The length is checked
// first because libsodium takes the signature and the key as bare pointers; a key must hold
// crypto_sign_PUBLICKEYBYTES bytes.
bool signedByOneOf(const QByteArray &message, const QByteArray &signature, const QList<QByteArray> &keys) {
    if (signature.size() != crypto_sign_BYTES)
        return false;
    for (const QByteArray &key : keys) {
        if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                        reinterpret_cast<const unsigned char *>(message.constData()),
                                        quint64(message.size()),
                                        reinterpret_cast<const unsigned char *>(key.constData())) == 0)
            return true;
    }
    return false;
}

// An absent or unreadable time is left as an invalid QDateTime, and an absent attribute as an
// empty string; CheckSsoToken decides which of these it accepts.
struct Assertion {
    QDateTime notBefore;
    QDateTime notOnOrAfter;
    QString secId;
    QString upn;
    bool wellFormed = false;
};

// Walks the start tags, remembering the Name of the latest saml:Attribute so that the values after
// it can be assigned. If an attribute has several values, the last one stays.
Assertion readAssertion(const QString &text, const QString &secIdAttribute) {
    Assertion assertion;
    QXmlStreamReader xml(text);
    QString attribute;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.qualifiedName() == QLatin1String("saml:Conditions")) {
            assertion.notBefore =
                QDateTime::fromString(xml.attributes().value("NotBefore").toString(), Qt::ISODate);
            assertion.notOnOrAfter =
                QDateTime::fromString(xml.attributes().value("NotOnOrAfter").toString(), Qt::ISODate);
        } else if (xml.qualifiedName() == QLatin1String("saml:Attribute")) {
            attribute = xml.attributes().value("Name").toString();
        } else if (xml.qualifiedName() == QLatin1String("saml:AttributeValue")) {
            const QString value = xml.readElementText();
            if (attribute == secIdAttribute)
                assertion.secId = value;
            else if (attribute == QLatin1String("upn"))
                assertion.upn = value;
        }
    }
    // A parse error also ends the loop, and fields read before it keep their values, so the caller
    // must look at this flag first.
    assertion.wellFormed = !xml.hasError();
    return assertion;
}

CheckedToken refused(const QString &reason) {
    return {{}, {}, reason};
}

} // namespace

CheckedToken CheckSsoToken(const QString &token, const QList<QByteArray> &issuerKeys,
                           const QString &secIdAttribute, const QDateTime &now) {
    if (issuerKeys.isEmpty())
        return refused(QStringLiteral("this server trusts no token issuer"));
    const QString assertionText =
        between(token, QStringLiteral("<saml:Assertion"), QStringLiteral("</saml:Assertion>"), true);
    // The inner call keeps the whole element and the outer one starts at its first ">", so
    // attributes in the opening tag do not end up in the base64 text.
    const QString signatureText = between(
        between(token, QStringLiteral("<ds:SignatureValue"), QStringLiteral("</ds:SignatureValue>"), true),
        QStringLiteral(">"), QStringLiteral("</ds:SignatureValue>"), false);
    if (assertionText.isEmpty() || signatureText.isEmpty())
        return refused(QStringLiteral("the token holds no signed assertion"));
    // Checked before the XML is parsed, so nothing is read from an assertion that no issuer key
    // matches.
    if (!signedByOneOf(assertionText.toUtf8(), QByteArray::fromBase64(signatureText.toLatin1()), issuerKeys))
        return refused(QStringLiteral("the token is not signed by an issuer this server trusts"));
    const Assertion assertion = readAssertion(assertionText, secIdAttribute);
    if (!assertion.wellFormed)
        return refused(QStringLiteral("the token's assertion cannot be read"));
    // The end time is required and exclusive, the start optional and inclusive: with an end of
    // 10:00:00, a token is refused at 10:00:00 exactly.
    if (!assertion.notOnOrAfter.isValid() || now >= assertion.notOnOrAfter ||
        (assertion.notBefore.isValid() && now < assertion.notBefore))
        return refused(QStringLiteral("the token is not valid at this time"));
    // An empty identifier is how callers recognise a refusal, so an accepted token must have one;
    // the upn may be empty.
    if (assertion.secId.isEmpty())
        return refused(QStringLiteral("the token names no security identifier"));
    return {assertion.secId, assertion.upn, {}};
}
