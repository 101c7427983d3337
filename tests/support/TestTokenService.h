// A single-sign-on token service for tests and demos: HTTPS on a loopback port under a test
// authority of its own, which takes only a client certificate that authority issued and answers
// a signed token for the configured user. Its certificates and keys are made when it starts,
// with openssl's command line, in a temporary folder.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSslServer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestTokenService : public QObject {
    Q_OBJECT
public:
    enum class Answer {
        Valid,         // signed by the issuer whose key the server is given
        UnknownIssuer, // signed by another key
        Expired,       // its validity ended a minute ago
        Tampered,      // signed, then another user's identity put in
        Silent,        // takes the request and never answers
    };

    TestTokenService();

    // Makes the certificates and starts listening on 127.0.0.1; false with the reason in error().
    bool start();
    QString error() const { return FError; }
    QString address() const;

    // Points the workstation's machine-wide token settings at this service, with this
    // authority's client certificate (or one from an authority the service does not know).
    void configureWorkstation(int timeLimitSeconds = 10, bool foreignCertificate = false) const;
    // The issuer key to give the server: base64 of the Ed25519 public key.
    QString issuerPublicKey() const { return QString::fromLatin1(publicKey.toBase64()); }

    Answer answer = Answer::Valid;
    QString secId = QStringLiteral("S-1-22-1-4101");
    QString upn = QStringLiteral("provider.demo@anticoag.local");
    QString logonName = QStringLiteral("PROVIDER,DEMO");
    // The bodies of the requests that reached the service over an accepted connection.
    QStringList requests;

private:
    bool openssl(const QStringList &arguments);
    bool makeCertificate(const QString &name, const QString &authority, const QString &extensions);
    QString token() const;
    void serve(QSslSocket *socket);

    QTemporaryDir dir;
    QSslServer server;
    QByteArray publicKey, secretKey, otherSecretKey;
    QString FError;
};
