/*
 * Plays a token issuer over mutual TLS. The constructor makes two signing key pairs, start()
 * builds two certificate authorities with their certificates and opens the listener, and each
 * accepted connection goes to serve(), which collects one request and replies with a freshly built
 * token(). The answer field is read for each request, so a test can change the behaviour while the
 * service runs. start() has to succeed before address() or configureWorkstation() give usable
 * values, because the port and the certificate files come from it.
 */
#include "TestTokenService.h"

#include "RLQSSOi.h"
#include "SettingsStore.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QUuid>

#include <sodium.h>

namespace {

QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes a detached Ed25519 signature, so the message itself stays unchanged and the signature
// travels beside it. The buffer is sized beforehand because libsodium writes straight into it;
// secretKey must be one filled by keyPair().
QByteArray sign(const QByteArray &message, const QByteArray &secretKey) {
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(message.constData()),
                         quint64(message.size()),
                         reinterpret_cast<const unsigned char *>(secretKey.constData()));
    return signature;
}

void keyPair(QByteArray &publicKey, QByteArray &secretKey) {
    publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                        reinterpret_cast<unsigned char *>(secretKey.data()));
}

// Only the value is escaped; the name goes in as it stands. Both are filled in by one arg() call,
// so a "%2" inside the name or a "%1" inside the value is not expanded again.
QString attribute(const QString &name, const QString &value) {
    return QStringLiteral(
               "<saml:Attribute Name=\"%1\"><saml:AttributeValue>%2</saml:AttributeValue></saml:Attribute>")
        .arg(name, value.toHtmlEscaped());
}

// Used both in the token and in the workstation's settings, so that the two name the same
// attribute.
const QString SecIdAttribute = QStringLiteral("urn:tarsa:names:secid");

} // namespace

TestTokenService::TestTokenService() {
    // sodium_init() gives 1 when the library is already running, so only a negative result is a
    // failure. The constructor can't report it, so start() checks FError first.
    if (sodium_init() < 0)
        FError = QStringLiteral("libsodium could not start");
    keyPair(publicKey, secretKey);
    // The second public key is dropped: its secret half is needed only to make signatures that
    // don't match issuerPublicKey().
    QByteArray otherPublic;
    keyPair(otherPublic, otherSecretKey);
    connect(&server, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            serve(qobject_cast<QSslSocket *>(socket));
    });
}

bool TestTokenService::openssl(const QStringList &arguments) {
    QProcess process;
    // The commands name their files relative to this folder, so the keys and certificates go away
    // with it.
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        FError = QStringLiteral("openssl %1 failed: %2%3")
                     .arg(arguments.join(u' '), process.errorString(),
                          QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    return true;
}

bool TestTokenService::makeCertificate(const QString &name, const QString &authority,
                                       const QString &extensions) {
    QFile extensionFile(dir.filePath(name + ".ext"));
    if (!extensionFile.open(QIODevice::WriteOnly))
        return false;
    extensionFile.write(extensions.toUtf8());
    extensionFile.close();
    return openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                    name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name}) &&
           openssl({"x509", "-req", "-in", name + ".csr", "-CA", authority + ".pem", "-CAkey",
                    authority + ".key", "-CAcreateserial", "-days", "2", "-out", name + ".pem", "-extfile",
                    name + ".ext"});
}

bool TestTokenService::start() {
    if (!FError.isEmpty())
        return false;
    if (!dir.isValid()) {
        FError = QStringLiteral("no temporary folder for the certificates");
        return false;
    }
    for (const QString &authority : {QStringLiteral("authority"), QStringLiteral("foreign-authority")})
        if (!openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                      "-keyout", authority + ".key", "-out", authority + ".pem", "-days", "2", "-subj",
                      "/CN=Test " + authority}))
            return false;
    if (!makeCertificate("service", "authority",
                         "subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n") ||
        !makeCertificate("workstation", "authority", "extendedKeyUsage=clientAuth\n") ||
        !makeCertificate("foreign-workstation", "foreign-authority", "extendedKeyUsage=clientAuth\n"))
        return false;

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(readFile(dir.filePath("service.pem"))));
    tls.setPrivateKey(QSslKey(readFile(dir.filePath("service.key")), QSsl::Ec));
    // Only the first authority is known here, so the handshake with foreign-workstation fails and
    // its request never reaches serve().
    tls.setCaCertificates(QSslCertificate::fromData(readFile(dir.filePath("authority.pem"))));
    // Makes the server demand a client certificate; a Qt server socket doesn't insist on one by
    // default.
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    server.setSslConfiguration(tls);
    // No port is given, so the system picks a free one, and address() reads it back.
    if (!server.listen(QHostAddress::LocalHost)) {
        FError = server.errorString();
        return false;
    }
    return true;
}

QString TestTokenService::address() const {
    return QStringLiteral("https://127.0.0.1:%1/sts/validate").arg(int(server.serverPort()));
}

// Only the client certificate and key change with foreignCertificate; the trusted authority stays
// the same, so the workstation still accepts the service while the service refuses the
// workstation.
void TestTokenService::configureWorkstation(int timeLimitSeconds, bool foreignCertificate) const {
    using SettingsStore::Store;
    const QString workstation =
        foreignCertificate ? QStringLiteral("foreign-workstation") : QStringLiteral("workstation");
    const QList<QPair<QString, QString>> values{
        {SSOiSettings::TokenService, address()},
        {SSOiSettings::Issuer, QStringLiteral("https://127.0.0.1/test-issuer")},
        {SSOiSettings::AppliesToPath, QStringLiteral("RPCBroker")},
        {SSOiSettings::SecIdAttribute, SecIdAttribute},
        {SSOiSettings::ClientCertificate, dir.filePath(workstation + ".pem")},
        {SSOiSettings::ClientKey, dir.filePath(workstation + ".key")},
        {SSOiSettings::TrustedAuthority, dir.filePath("authority.pem")},
        {SSOiSettings::TimeLimit, QString::number(timeLimitSeconds)},
    };
    for (const auto &[name, value] : values)
        SettingsStore::writeValue(Store::Machine, SSOiSettings::Key, name, value);
}

QString TestTokenService::token() const {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // At 12:00:00 a normal token runs from 11:59:00 to 12:10:00, the minute before now leaving
    // room for clocks that differ a little. An expired one runs from 11:50:00 to 11:59:00.
    const QDateTime notBefore = answer == Answer::Expired ? now.addSecs(-600) : now.addSecs(-60);
    const QDateTime notOnOrAfter = answer == Answer::Expired ? now.addSecs(-60) : now.addSecs(600);
    const QString assertion =
        QStringLiteral(
            "<saml:Assertion xmlns:saml=\"urn:oasis:names:tc:SAML:2.0:assertion\" ID=\"_%1\" "
            "IssueInstant=\"%2\" Version=\"2.0\"><saml:Issuer>https://127.0.0.1/test-issuer</saml:Issuer>"
            "<saml:Conditions NotBefore=\"%3\" NotOnOrAfter=\"%4\"/><saml:AttributeStatement>")
            .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), now.toString(Qt::ISODate),
                 notBefore.toString(Qt::ISODate), notOnOrAfter.toString(Qt::ISODate)) +
        attribute("upn", upn) + attribute("urn:oasis:names:tc:xspa:1.0:subject:subject-id", logonName) +
        attribute(SecIdAttribute, secId) + QStringLiteral("</saml:AttributeStatement></saml:Assertion>");
    // The signature covers the exact UTF-8 bytes of the assertion element, without the envelope.
    // Changing even a space in the assertion after this step makes it fail.
    const QByteArray signature =
        sign(assertion.toUtf8(), answer == Answer::UnknownIssuer ? otherSecretKey : secretKey);
    QString signedAssertion = assertion;
    // Done after signing, so the signature still belongs to the old text. secId must differ from
    // the replacement and hold no characters that get escaped, or the text stays as it was.
    if (answer == Answer::Tampered)
        signedAssertion.replace(secId, QStringLiteral("S-1-22-1-4102"));
    return QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                          "<wst:RequestSecurityTokenResponse "
                          "xmlns:wst=\"http://docs.oasis-open.org/ws-sx/ws-trust/200512\">"
                          "<wst:RequestedSecurityToken>") +
           signedAssertion +
           QStringLiteral(
               "<ds:SignatureValue xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">%1</ds:SignatureValue>"
               "</wst:RequestedSecurityToken></wst:RequestSecurityTokenResponse></s:Body></s:Envelope>")
               .arg(QString::fromLatin1(signature.toBase64()));
}

void TestTokenService::serve(QSslSocket *socket) {
    // TCP may deliver a request in pieces, so they gather in this buffer until it is complete. It
    // lives as long as the socket: disconnecting deletes the socket, whose destroyed signal frees
    // the buffer.
    auto *received = new QByteArray;
    connect(socket, &QObject::destroyed, this, [received] { delete received; });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, this, [this, socket, received] {
        *received += socket->readAll();
        const qsizetype headerEnd = received->indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        qsizetype length = 0;
        // The prefix is 15 characters long, hence mid(15), and trimmed() also takes off the line's
        // "\r". Without such a header the length stays 0 and the request counts as complete at the
        // blank line.
        for (const QByteArray &line : received->left(headerEnd).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // With the blank line found at 100 and a length of 50, this waits for 154 bytes, and the
        // body is the 50 bytes from 104.
        if (received->size() < headerEnd + 4 + length)
            return;
        requests << QString::fromUtf8(received->mid(headerEnd + 4, length));
        received->clear();
        // The request is already recorded at this point, and the connection stays open until the
        // client gives up.
        if (answer == Answer::Silent)
            return;
        const QByteArray body = token().toUtf8();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: "
                      "close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Closes only after the pending answer has been written out.
        socket->disconnectFromHost();
    });
}
