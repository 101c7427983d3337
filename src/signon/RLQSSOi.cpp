/*
 * Asks a token service for a single-sign-on token and hands the result to the broker.
 * TRLQSSOiToken does the whole exchange in its constructor: it reads the machine-wide settings,
 * sets up TLS with the workstation's certificate, posts one request, waits for the reply and picks
 * three attributes out of it. ObtainToken copies the values to the broker, and BindUser later
 * sends those kept there to the server, so it depends on ObtainToken having run. A failed exchange
 * leaves the values empty and a reason in FailureReason.
 */
#include "RLQSSOi.h"

#include "RLQHash.h"
#include "SettingsStore.h"
#include "SignOnCalls.h"
#include "Trpcb.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

namespace {

// Attributes are found by plain text search, so a marker has to match the service's XML character
// for character, quotes included.
const QString UpnMarker = QStringLiteral("<saml:Attribute Name=\"upn\"");
const QString LogonNameMarker = QStringLiteral("urn:oasis:names:tc:xspa:1.0:subject:subject-id");
const QString DefaultSecIdAttribute = QStringLiteral("urn:tarsa:names:secid");
const QString DefaultAppliesToPath = QStringLiteral("RPCBroker");
constexpr int DefaultTimeLimitSeconds = 20;

// An entry that is stored but empty counts like a missing one and gives the fallback.
QString setting(const QString &name, const QString &fallback = {}) {
    const std::optional<QString> value =
        SettingsStore::readValue(SettingsStore::Store::Machine, SSOiSettings::Key, name);
    return value && !value->isEmpty() ? *value : fallback;
}

QString fullyQualifiedHostName() {
    const QString domain = QHostInfo::localDomainName();
    return domain.isEmpty() ? QHostInfo::localHostName() : QHostInfo::localHostName() + u'.' + domain;
}

// A WS-Trust 1.3 Validate request whose base is the TLS client certificate itself.
QByteArray validateRequest(const QString &issuer, const QString &appliesTo) {
    // Both addresses go in with a single arg call, so a percent sign and digit inside the first
    // are not taken for the place of the second. Escaping keeps characters such as & from breaking
    // the XML.
    return QStringLiteral(
               "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
               "<s:Body>"
               "<wst:RequestSecurityToken xmlns:wst=\"http://docs.oasis-open.org/ws-sx/ws-trust/200512\">"
               "<wst:Base><wsse:TLS xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/"
               "oasis-200401-wss-wssecurity-secext-1.0.xsd\"/></wst:Base>"
               "<wsp:AppliesTo xmlns:wsp=\"http://schemas.xmlsoap.org/ws/2004/09/policy\">"
               "<wsa:EndpointReference xmlns:wsa=\"http://www.w3.org/2005/08/addressing\">"
               "<wsa:Address>%1</wsa:Address></wsa:EndpointReference></wsp:AppliesTo>"
               "<wst:Issuer><wsa:Address xmlns:wsa=\"http://www.w3.org/2005/08/addressing\">%2</wsa:Address>"
               "</wst:Issuer>"
               "<wst:RequestType>http://schemas.xmlsoap.org/ws/2005/02/trust/Validate</wst:RequestType>"
               "</wst:RequestSecurityToken>"
               "</s:Body>"
               "</s:Envelope>")
        .arg(appliesTo.toHtmlEscaped(), issuer.toHtmlEscaped())
        .toUtf8();
}

QByteArray fileContents(const QString &path) {
    QFile file(path);
    return !path.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The workstation's certificate and key, and whom to trust for the service's own certificate.
bool configureTls(QNetworkRequest &request, QString &failure) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> certificate =
        QSslCertificate::fromData(fileContents(setting(SSOiSettings::ClientCertificate)));
    const QByteArray keyText = fileContents(setting(SSOiSettings::ClientKey));
    // The PEM key may be of either kind: elliptic curve is tried first, and RSA when that gives a
    // null key.
    QSslKey key(keyText, QSsl::Ec, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(keyText, QSsl::Rsa, QSsl::Pem);
    if (certificate.isEmpty() || key.isNull()) {
        failure = QStringLiteral("the workstation's client certificate or key cannot be read");
        return false;
    }
    tls.setLocalCertificate(certificate.first());
    tls.setPrivateKey(key);
    const QString authority = setting(SSOiSettings::TrustedAuthority);
    if (!authority.isEmpty())
        tls.setCaCertificates(QSslCertificate::fromData(fileContents(authority)));
    request.setSslConfiguration(tls);
    return true;
}

} // namespace

bool TokenServiceSetUp() {
    return !setting(SSOiSettings::TokenService).isEmpty();
}

// Cuts twice: first at the nearest closing AttributeValue tag after the marker, then behind the
// opening tag before it. Of several values only the first is returned. The XML is not parsed, so
// an opening tag that carries attributes of its own is not recognised, and entities stay as
// written.
QString TokenAttribute(const QString &token, const QString &marker) {
    const qsizetype at = token.indexOf(marker);
    if (at < 0)
        return {};
    const QString rest = token.mid(at + marker.size());
    const QString upToEnd = rest.left(rest.indexOf(QLatin1String("</saml:AttributeValue>")));
    const QLatin1String open("<saml:AttributeValue>");
    const qsizetype value = upToEnd.indexOf(open);
    return value < 0 ? QString() : upToEnd.mid(value + open.size());
}

TRLQSSOiToken::TRLQSSOiToken() {
    const QString service = setting(SSOiSettings::TokenService);
    if (!TokenServiceSetUp()) {
        FailureReason = QStringLiteral("no token service is set up");
        return;
    }
    QNetworkRequest request{QUrl(service)};
    if (!configureTls(request, FailureReason))
        return;
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, int(QNetworkRequest::AlwaysNetwork));
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    bool limitOk = false;
    const int seconds = setting(SSOiSettings::TimeLimit).toInt(&limitOk);
    // A setting of 5 gives 5000 ms; a missing, non-numeric, zero or negative one gives the
    // default, 20000 ms.
    request.setTransferTimeout((limitOk && seconds > 0 ? seconds : DefaultTimeLimitSeconds) * 1000);

    const QString appliesTo = QStringLiteral("https://") + fullyQualifiedHostName() + u'/' +
                              setting(SSOiSettings::AppliesToPath, DefaultAppliesToPath) + u'/' +
                              QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QNetworkAccessManager network;
    QNetworkReply *reply = network.post(request, validateRequest(setting(SSOiSettings::Issuer), appliesTo));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A local event loop lets the constructor wait and return with its values filled in. A reply
    // that is already finished would not signal again and the loop would never end, hence the
    // test. Leaving out user input keeps clicks and keys from reaching the program's windows
    // meanwhile.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->error() != QNetworkReply::NoError) {
        FailureReason = reply->errorString();
    } else {
        SSOiToken = QString::fromUtf8(reply->readAll()).remove(u'\r').remove(u'\n');
        SSOiADUPN = TokenAttribute(SSOiToken, UpnMarker);
        SSOiLogonName = TokenAttribute(SSOiToken, LogonNameMarker);
        SSOiSECID = TokenAttribute(SSOiToken, setting(SSOiSettings::SecIdAttribute, DefaultSecIdAttribute));
    }
    reply->deleteLater();
}

QString TSSOiTokenRoute::ObtainToken(TRPCBroker &broker) {
    const TRLQSSOiToken token;
    if (!token.FailureReason.isEmpty())
        qInfo("No single-sign-on token: %s", qPrintable(token.FailureReason));
    // Copied after a failure as well, so empty values replace those of an earlier attempt and
    // BindUser then finds nothing to bind.
    broker.SSOiToken = token.SSOiToken;
    broker.SSOiADUPN = token.SSOiADUPN;
    broker.SSOiLogonName = token.SSOiLogonName;
    broker.SSOiSECID = token.SSOiSECID;
    return token.SSOiToken;
}

void TSSOiTokenRoute::BindUser(TRPCBroker &broker) {
    if (broker.SSOiSECID.isEmpty())
        return;
    // The server gets these by position: the SECID, the bind key, and the UPN only when there is
    // one. The stored key is unscrambled with the current table, so it must have been scrambled
    // with the same one.
    QStringList literals{broker.SSOiSECID, UnscrambleText(setting(SSOiSettings::BindKey))};
    if (!broker.SSOiADUPN.isEmpty())
        literals << broker.SSOiADUPN;
    try {
        CallWithLiterals(broker, QStringLiteral("KNS IAM BIND USER"), literals);
    } catch (const EBrokerError &) {
        // The binding only spares the user the codes next time; the sign-on stands without it.
    }
}
