// The server's reading of a sign-on token: whose signature it carries, when it is valid and whom
// it names.
#include "handlers/SsoTokenCheck.h"

#include <QTest>

#include <sodium.h>

namespace {

const QString SecIdAttribute = QStringLiteral("urn:tarsa:names:secid");
// The check is given this time instead of reading the clock, so the fixed validity periods below
// keep their meaning.
const QDateTime Now = QDateTime(QDate(2026, 12, 22), QTime(8, 0), Qt::UTC);

// Makes a fresh random signing pair. sodium_init() may be called again for a second pair: it
// returns 1 when already done and is negative only on failure.
struct KeyPair {
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');
    KeyPair() {
        if (sodium_init() < 0)
            qFatal("libsodium could not start");
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
    }
    // The signature covers the UTF-8 bytes of exactly this text and travels as Base64. Its length
    // is fixed, so the length output isn't needed.
    QString sign(const QString &text) const {
        const QByteArray message = text.toUtf8();
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(message.constData()),
                             quint64(message.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return QString::fromLatin1(signature.toBase64());
    }
};

// The saml prefix is declared on the assertion itself, so the text can be read as XML when cut out
// of its envelope.
QString assertion(const QString &conditions, const QString &attributes) {
    return "<saml:Assertion xmlns:saml=\"urn:oasis:names:tc:SAML:2.0:assertion\">" + conditions +
           "<saml:AttributeStatement>" + attributes + "</saml:AttributeStatement></saml:Assertion>";
}

QString attribute(const QString &name, const QString &value) {
    return "<saml:Attribute Name=\"" + name + "\"><saml:AttributeValue>" + value +
           "</saml:AttributeValue></saml:Attribute>";
}

// The signature stands beside the assertion, not in it, so adding it leaves the signed text
// unchanged. The caller must pass the very string that was signed.
QString signedToken(const QString &assertionText, const QString &signature) {
    return "<s:Envelope><s:Body>" + assertionText +
           "<ds:SignatureValue xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">" + signature +
           "</ds:SignatureValue></s:Body></s:Envelope>";
}

// The period runs five minutes to either side of Now.
const QString Valid =
    "<saml:Conditions NotBefore=\"2026-12-22T07:55:00Z\" NotOnOrAfter=\"2026-12-22T08:05:00Z\"/>";
// Built from SecIdAttribute during static initialisation, which follows the order of definition in
// a file, so it must stay below it.
const QString Identity = attribute("upn", "u@site") + attribute(SecIdAttribute, "S-1-22-1-4101");

} // namespace

class TestSsoToken : public QObject {
    Q_OBJECT
private slots:
    void check_data();
    void check();
};

void TestSsoToken::check_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArrayList>("issuerKeys"); // the keys the server trusts
    QTest::addColumn<QString>("secId");
    QTest::addColumn<QString>("reason");

    // Both pairs are made once, when the rows are first built. Only the issuer's public key goes
    // into the trusted list.
    static const KeyPair issuer;
    static const KeyPair other;
    const QByteArrayList trusted{issuer.publicKey};
    const QString good = assertion(Valid, Identity);
    QTest::newRow("valid") << signedToken(good, issuer.sign(good)) << trusted << "S-1-22-1-4101"
                           << "";
    // The signature is good here, yet an empty key list has a reason of its own.
    QTest::newRow("server trusts no issuer") << signedToken(good, issuer.sign(good)) << QByteArrayList{} << ""
                                             << "this server trusts no token issuer";
    QTest::newRow("another issuer") << signedToken(good, other.sign(good)) << trusted << ""
                                    << "the token is not signed by an issuer this server trusts";
    // The identifier changes by one digit while the signature still belongs to the old text.
    QString tampered = good;
    tampered.replace("4101", "4102");
    QTest::newRow("changed after signing") << signedToken(tampered, issuer.sign(good)) << trusted << ""
                                           << "the token is not signed by an issuer this server trusts";
    // Twenty Base64 characters decode to 15 bytes, where a signature has 64. A wrong length is
    // reported like a wrong signature.
    QTest::newRow("signature cut short") << signedToken(good, issuer.sign(good).left(20)) << trusted << ""
                                         << "the token is not signed by an issuer this server trusts";
    QTest::newRow("no signature") << good << trusted << ""
                                  << "the token holds no signed assertion";
    QTest::newRow("not a token") << "garbage" << trusted << ""
                                 << "the token holds no signed assertion";

    // Signs the same text it wraps, so the rows below get past the signature and fail for what the
    // assertion says.
    const auto signedWith = [&](const QString &conditions, const QString &attributes) {
        const QString text = assertion(conditions, attributes);
        return signedToken(text, issuer.sign(text));
    };
    const QString notValidNow = "the token is not valid at this time";
    // The end is exclusive: a token that ends at 08:00:00 is already expired when Now is 08:00:00.
    QTest::newRow("expired") << signedWith("<saml:Conditions NotOnOrAfter=\"2026-12-22T08:00:00Z\"/>",
                                           Identity)
                             << trusted << "" << notValidNow;
    // One second before its start, the token is refused.
    QTest::newRow("not yet valid") << signedWith("<saml:Conditions NotBefore=\"2026-12-22T08:00:01Z\" "
                                                 "NotOnOrAfter=\"2026-12-22T09:00:00Z\"/>",
                                                 Identity)
                                   << trusted << "" << notValidNow;
    // A missing period counts as not valid, not as unlimited.
    QTest::newRow("no end of validity") << signedWith("", Identity) << trusted << "" << notValidNow;
    // A upn alone isn't enough; the security identifier is required.
    QTest::newRow("names nobody") << signedWith(Valid, attribute("upn", "u@site")) << trusted << ""
                                  << "the token names no security identifier";
    // AttributeValue is never closed. The signature matches, so the refusal comes from reading the
    // XML.
    QTest::newRow("signed but not well formed")
        << signedWith(Valid, "<saml:Attribute Name=\"upn\"><saml:AttributeValue>u</saml:Attribute>")
        << trusted << ""
        << "the token's assertion cannot be read";
}

void TestSsoToken::check() {
    QFETCH(QString, token);
    QFETCH(QByteArrayList, issuerKeys);
    QFETCH(QString, secId);
    QFETCH(QString, reason);
    const CheckedToken checked = CheckSsoToken(token, issuerKeys, SecIdAttribute, Now);
    // Every refused row expects an empty identifier along with its reason, so a refusal must not
    // hand out the name it read.
    QCOMPARE(checked.secId, secId);
    QCOMPARE(checked.reason, reason);
    // The upn is checked only for an accepted token; these rows fix nothing about it after a
    // refusal.
    if (!secId.isEmpty())
        QCOMPARE(checked.upn, "u@site");
}

QTEST_MAIN(TestSsoToken)
#include "tst_ssotoken.moc"
