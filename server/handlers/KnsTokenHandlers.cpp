// Single sign-on and the context manager: a signed token instead of codes, the binding of a
// token identity to the user who signed on, and the values a context manager needs.
#include "Handlers.h"

#include "KnsSignOn.h"
#include "ServerContext.h"
#include "Session.h"
#include "SsoTokenCheck.h"
#include "store/Store.h"
#include "store/TokenIssuers.h"

#include "Clock.h"

namespace {

// The token arrives as a global in pieces, in the order they were sent.
QString joinedPieces(const RpcCall &call) {
    QString token;
    for (const RpcEntry &entry : call.list(0))
        token += entry.value;
    return token;
}

RpcAnswer validateToken(RpcCall &call) {
    Session &session = call.session;
    if (session.signedOn())
        return avCodeAnswer(0, false, false, QStringLiteral("This connection is already signed on."));
    // A token has no access code: refused ones count against the workstation's address.
    const SignOnThrottle::Rules rules = throttleRules(call);
    const SignOnThrottle::Keys keys{{}, session.peerAddress};
    if (const qint64 wait = call.server.throttle.waitMs(keys, rules); wait > 0)
        return throttledAnswer(call, wait);
    TokenIssuers issuers(call.store());
    const CheckedToken token =
        // Expiry is judged by the real clock, whatever day a training server is pinned to.
        CheckSsoToken(joinedPieces(call), issuers.issuerKeys(), issuers.secIdAttribute(), Clock::now());
    if (token.secId.isEmpty()) {
        call.server.throttle.recordFailure(keys, rules);
        return avCodeAnswer(0, false, false, QStringLiteral("The token was refused: ") + token.reason + u'.');
    }
    const std::optional<qint64> duz = issuers.boundUser(token.secId);
    const std::optional<UserRecord> user = duz ? Users(call.store()).user(*duz) : std::nullopt;
    if (!user) {
        // Signing on with codes next binds this identity, so the token serves the next time.
        session.unboundTokenIdentity = token.secId;
        session.unboundTokenUpn = token.upn;
        return avCodeAnswer(0, false, false, QStringLiteral("The token names no user of this server."));
    }
    return signOnAnswer(call, *user);
}

RpcAnswer bindUser(RpcCall &call) {
    Session &session = call.session;
    const QString secId = call.text(0);
    // Only an identity this session showed in a correctly signed token: a workstation cannot bind
    // someone else's identity to its user by naming it.
    if (secId.isEmpty() || secId != session.unboundTokenIdentity)
        return RpcAnswer::lines(
            {QStringLiteral("0^No signed token of this identity was shown in this session.")});
    TokenIssuers issuers(call.store());
    // A site that has given its workstations a binding key takes bindings only with it.
    const QString keyHash = issuers.siteValue("iam_bind_key");
    if (!keyHash.isEmpty() && !call.store().hasher().verify(keyHash, call.text(1)))
        return RpcAnswer::lines({QStringLiteral("0^The binding key is not this site's.")});
    const QString upn = call.text(2).isEmpty() ? session.unboundTokenUpn : call.text(2);
    issuers.bind(secId, session.duz, upn, call.now());
    session.unboundTokenIdentity.clear();
    session.unboundTokenUpn.clear();
    return RpcAnswer::lines({"1"});
}

RpcAnswer ccowToken(RpcCall &call) {
    const QString token = TokenIssuers(call.store()).siteValue("ccow_token");
    return RpcAnswer::lines({token, token.isEmpty() ? QString() : QString::number(call.session.duz)});
}

RpcAnswer vaultParameter(RpcCall &call) {
    TokenIssuers issuers(call.store());
    return RpcAnswer::lines({issuers.siteValue("ccow_vault_first"), issuers.siteValue("ccow_vault_second")});
}

} // namespace

void registerKnsTokenHandlers(RpcRegistry &registry) {
    // Signing on by token files what signing on with codes files, as briefly.
    const RpcRule signOn{.access = RpcAccess::Open, .effect = RpcEffect::FilesBriefly};
    const RpcRule signedOn{.access = RpcAccess::SignedOn};
    const RpcRule signedOnFiling{.access = RpcAccess::SignedOn, .effect = RpcEffect::Files};
    registry.add("KNS ESSO VALIDATE", validateToken, signOn);
    registry.add("KNS IAM BIND USER", bindUser, signedOnFiling);
    registry.add("KNS GET CCOW TOKEN", ccowToken, signedOn);
    registry.add("KNS CCOW VAULT PARAM", vaultParameter, signedOn);
}
