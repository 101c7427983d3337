// The token route of signing on: a token for the workstation's user from the site's single-sign-on
// token service, asked for over HTTPS with the workstation's client certificate, and the binding
// of the token's identity to the server user after a sign-on with codes.
#pragma once

#include "SignOnWindows.h"

#include <QString>

// Where the token service's settings live (machine-wide) and their value names.
namespace SSOiSettings {
inline const QString Key = QStringLiteral("Software\\Tarsa\\Common\\IAM");
inline const QString TokenService = QStringLiteral("TokenService");     // https address
inline const QString Issuer = QStringLiteral("Issuer");                 // the token issuer's address
inline const QString AppliesToPath = QStringLiteral("AppliesToPath");   // path segment naming this client
inline const QString SecIdAttribute = QStringLiteral("SecIdAttribute"); // attribute with the user's SID
inline const QString ClientCertificate = QStringLiteral("ClientCertificate"); // PEM file
inline const QString ClientKey = QStringLiteral("ClientKey");                 // PEM file
inline const QString TrustedAuthority = QStringLiteral("TrustedAuthority");   // PEM file; empty: the system's
inline const QString TimeLimit = QStringLiteral("TimeLimit");                 // seconds
inline const QString BindKey = QStringLiteral("BindKey"); // scrambled; the server's key for binding
} // namespace SSOiSettings

// True when the workstation has a token service to ask.
bool TokenServiceSetUp();

// The value of the saml:Attribute that the marker opens; empty when the token has none.
QString TokenAttribute(const QString &token, const QString &marker);

// Obtains the token at once when created; every value is empty when the service is not set up,
// refuses the workstation or does not answer within its time limit.
class TRLQSSOiToken {
public:
    TRLQSSOiToken();

    QString SSOiToken; // the service's XML answer without line breaks
    QString SSOiADUPN;
    QString SSOiLogonName;
    QString SSOiSECID;
    QString FailureReason; // why there is no token, for the program's log
};

// The route as the sign-on sequence uses it.
class TSSOiTokenRoute : public ITokenRoute {
public:
    QString ObtainToken(TRPCBroker &broker) override;
    void BindUser(TRPCBroker &broker) override;
};
