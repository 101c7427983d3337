// Sign-on: set-up, introductory text, the access/verify check, verify-code change, divisions and
// the user's record.
#include "Dispatcher.h"
#include "Handlers.h"
#include "KnsSignOn.h"

#include "RLQHash.h"
#include "RpcRegistry.h"
#include "ServerContext.h"
#include "Session.h"
#include "VerifyCodeRules.h"
#include "store/Store.h"
#include "store/Users.h"

namespace {

// One text for an unknown access code and for a wrong verify code, so the answer does not tell
// which half failed.
const QString invalidPair = QStringLiteral("Not a valid ACCESS CODE/VERIFY CODE pair.");
const QString noPlace = QStringLiteral("The server has no room for another session now; try again later.");
// How long the answer to a throttled attempt is held back.
constexpr int throttleDelayMs = 1000;

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The tool sends codes in capitals; other clients get the same treatment, so a code is one code
// whatever case it was typed in.
QString normalizedCode(const QString &code) {
    // Entered and newly chosen codes must both pass through here; if only one side did, a changed
    // code would not match at the next sign-on.
    return code.toUpper();
}

// The expiry date itself already counts as expired: a code expiring on 10 May is turned away on 10
// May. A user without a date has a code that does not expire.
bool verifyCodeExpired(const UserRecord &user, QDate today) {
    return user.verifyExpires && today >= *user.verifyExpires;
}

// A session without a division gives an empty text, which userInfo still sends as a line of its
// own.
QString divisionText(const std::optional<Division> &division) {
    if (!division)
        return {};
    return QStringLiteral("%1^%2^%3").arg(division->ien).arg(division->name, division->stationNumber);
}

// Morning runs to 11:59, afternoon from 12:00 to 17:59, evening from 18:00. A first sign-on has no
// earlier moment to show and gets one line instead of two.
QStringList greeting(const UserRecord &user, const QDateTime &now) {
    const int hour = now.time().hour();
    const QString part = hour < 12   ? QStringLiteral("morning")
                         : hour < 18 ? QStringLiteral("afternoon")
                                     : QStringLiteral("evening");
    QStringList lines{
        QStringLiteral("Good %1 %2").arg(part, user.standardName.isEmpty() ? user.name : user.standardName)};
    if (user.lastSignOn)
        lines << QStringLiteral("You last signed on %1")
                     .arg(user.lastSignOn->toString("MMM d, yyyy 'at' HH:mm"));
    return lines;
}

} // namespace

// The greeting's size is sent ahead of it so the reader knows how many lines follow: two greeting
// lines make an answer of eight lines, and a refusal ends after the count 0.
RpcAnswer avCodeAnswer(qint64 duz, bool refused, bool expired, const QString &message,
                       const QStringList &greetingLines) {
    return RpcAnswer::lines(QStringList{QString::number(duz), flag(refused), flag(expired), message, "0",
                                        QString::number(greetingLines.size())} +
                            greetingLines);
}

std::optional<QStringList> completeSignOn(RpcCall &call, const UserRecord &user) {
    Users users(call.store());
    Session &session = call.session;
    // A session that is already signed on holds its place and takes no second one. The place is
    // taken before any field is set, which is what leaves the session unchanged on a refusal.
    if (!session.signedOn() &&
        !ServerContext::takePlace(call.server.signedOnSessions, call.server.limits.maxSessions))
        return std::nullopt;
    session.duz = user.duz;
    session.awaitingVerifyChange = 0;
    session.failedSignOns = 0;
    // Context and division belong to the previous user of the session, if there was one, and must
    // not carry over.
    session.context.clear();
    session.division.reset();
    const QList<Division> divisions = users.divisions(user.duz);
    // With several divisions and no default among them the session is left without one, until
    // divisionSet picks it.
    for (const Division &d : divisions)
        if (d.isDefault || divisions.size() == 1)
            session.division = d;
    const QDateTime now = call.now();
    const QStringList lines = greeting(user, now);
    users.recordSignOn(user.duz, now);
    return lines;
}

RpcAnswer signOnAnswer(RpcCall &call, const UserRecord &user) {
    // The codes are checked; what is left takes no time, so another filing is waited for however
    // long it lasts rather than turning a right sign-on into a failure.
    Transaction transaction(call.store().db(), Transaction::BusyWait::UntilFree);
    const std::optional<QStringList> greetingLines = completeSignOn(call, user);
    // Nothing has been written at this point, since completeSignOn gives up before it records the
    // sign-on.
    if (!greetingLines)
        return avCodeAnswer(0, true, false, noPlace);
    transaction.commit();
    return avCodeAnswer(user.duz, false, false, {}, *greetingLines);
}

// The site keeps the window in seconds while the throttle counts in milliseconds. The cast comes
// before the multiplication so that the product is worked out in 64 bits.
SignOnThrottle::Rules throttleRules(RpcCall &call) {
    const SiteValues &site = call.store().site();
    return {qint64(site.throttleWindowSeconds) * 1000, site.throttleCodeLimit, site.throttleAddressLimit};
}

RpcAnswer throttledAnswer(RpcCall &call, qint64 waitMs) {
    constexpr qint64 minuteMs = 60 * 1000;
    // Rounded up, so the user is not told to come back too early: 61000 ms gives (61000 + 59999) /
    // 60000 = 2 minutes. The lower bound keeps the text from saying 0.
    const qint64 minutes = qMax<qint64>(1, (waitMs + minuteMs - 1) / minuteMs);
    // Held back, so even the refusals come slowly; the code itself is never looked at.
    call.session.answerDelayMs = throttleDelayMs;
    if (call.server.log)
        call.server.log(
            QStringLiteral("session %1 sign-on throttled: too many wrong codes").arg(call.session.id));
    // The outright-refusal flag stays 0 because the same connection may try again once the wait is
    // over.
    return avCodeAnswer(0, false, false,
                        QStringLiteral("Too many sign-on attempts; try again in %1 %2.")
                            .arg(minutes)
                            .arg(minutes == 1 ? QStringLiteral("minute") : QStringLiteral("minutes")));
}

namespace {

RpcAnswer signOnSetup(RpcCall &call) {
    const QString identity = call.text(0);
    // The prefix is four characters long, hence mid(4) for the scrambled rest. A first parameter
    // without it is ignored and the set-up lines are answered all the same.
    if (identity.startsWith(QStringLiteral("-35^"))) {
        call.session.workstationIdentity = UnscrambleText(identity.mid(4));
        // The workstation account says which person sat at a session's workstation when the
        // site looks into it later; it names no patient.
        if (call.server.log)
            call.server.log(QStringLiteral("session %1 workstation account %2")
                                .arg(call.session.id)
                                .arg(loggable(call.session.workstationIdentity)));
    }
    const SiteValues &site = call.store().site();
    // Lines 4 and 5 are the workstation address this session connected from and the attempt limit.
    return RpcAnswer::lines({site.serverName, site.volume, site.uci, call.session.workstationAddress,
                             QString::number(site.attemptLimit), flag(call.session.signedOn()),
                             site.domainName, flag(site.production)});
}

RpcAnswer introMessage(RpcCall &call) {
    // An empty text still splits into one empty line, so the answer has at least one line.
    return RpcAnswer::lines(call.store().site().introText.split(u'\n'));
}

// Checks the pair in a fixed order: session state, the session's own attempt limit, the throttle,
// the codes, then expiry. Only a pair that passes them all reaches signOnAnswer, which opens the
// transaction, so no filing is held up while codes are checked.
RpcAnswer avCode(RpcCall &call) {
    Session &session = call.session;
    const SiteValues &site = call.store().site();
    if (session.signedOn())
        return avCodeAnswer(0, false, false, QStringLiteral("This connection is already signed on."));
    if (session.failedSignOns >= site.attemptLimit)
        return avCodeAnswer(0, true, false,
                            QStringLiteral("Too many invalid sign-on attempts on this connection."));
    // A fresh attempt drops a pending verify-code change, so changeVerifyCode cannot act for the
    // user of an earlier attempt.
    session.awaitingVerifyChange = 0;

    const QString pair = UnscrambleText(call.text(0));
    // Only the first ";" separates: "AB;CD;E" is access AB and verify CD;E. Without one the index
    // is -1, left() returns the whole text as the access code, and the verify code is empty.
    const qsizetype separator = pair.indexOf(u';');
    const QString access = normalizedCode(pair.left(separator));
    const QString verify = normalizedCode(separator < 0 ? QString() : pair.mid(separator + 1));

    const SignOnThrottle::Rules rules = throttleRules(call);
    // The throttle is keyed by the hasher's lookup value and the peer address together. An empty
    // access code has no lookup value, so an empty key stands in for it.
    const SignOnThrottle::Keys keys{access.isEmpty() ? QByteArray() : call.store().hasher().lookup(access),
                                    session.peerAddress};
    // Asked before the user is looked up, so a correct pair has to wait as well. A throttled
    // attempt is not added to the session's failures.
    if (const qint64 wait = call.server.throttle.waitMs(keys, rules); wait > 0)
        return throttledAnswer(call, wait);

    Users users(call.store());
    const std::optional<qint64> duz = access.isEmpty() ? std::nullopt : users.findByAccessCode(access);
    const std::optional<UserRecord> user = duz ? users.user(*duz) : std::nullopt;
    // An unknown access code and a wrong verify code take the same path, and both count with the
    // throttle and with the session.
    if (!user || !users.verifyCodeMatches(user->duz, verify)) {
        call.server.throttle.recordFailure(keys, rules);
        ++session.failedSignOns;
        // Tested again after counting, so the failure that reaches the limit is itself answered as
        // refused: with a limit of 3, the third wrong pair. Later attempts stop at the check near
        // the top.
        if (session.failedSignOns >= site.attemptLimit)
            return avCodeAnswer(0, true, false,
                                QStringLiteral("Too many invalid sign-on attempts on this connection."));
        return avCodeAnswer(0, false, false, invalidPair);
    }
    // The pair was right, but the session is not signed on yet: the answer carries user number 0
    // and the expired flag. The user number is kept in the session for changeVerifyCode to pick
    // up.
    if (verifyCodeExpired(*user, call.today())) {
        session.awaitingVerifyChange = user->duz;
        return avCodeAnswer(0, false, true,
                            QStringLiteral("VERIFY CODE must be changed before continued use."));
    }
    return signOnAnswer(call, *user);
}

// The first line "1" means refused, with the reason on the second; a change that went through
// answers a single "0".
RpcAnswer changeRefused(const QString &reason) {
    return RpcAnswer::lines({"1", reason});
}

// Serves two callers: a signed-on user changing the code by choice, and a session that avCode left
// waiting because the code had expired. The second is signed on here once the new code is stored.
RpcAnswer changeVerifyCode(RpcCall &call) {
    Session &session = call.session;
    // The user comes from the session, not from the request, so the change can only apply to the
    // user this session has identified. Zero means there is none.
    const qint64 duz = session.signedOn() ? session.duz : session.awaitingVerifyChange;
    if (duz == 0)
        return changeRefused(QStringLiteral("Sign on before changing the verify code."));

    // Scrambled codes never hold "^", so more pieces mean a code with "^" in it.
    const QStringList parts = call.text(0).split(u'^');
    if (parts.size() > 3)
        return changeRefused(QStringLiteral("The new code may not contain ^ or ;."));
    if (parts.size() < 3)
        return changeRefused(
            QStringLiteral("The request must hold the old, the new and the confirmed code."));
    const QString oldCode = normalizedCode(UnscrambleText(parts[0]));
    const QString newCode = normalizedCode(UnscrambleText(parts[1]));
    const QString confirmed = normalizedCode(UnscrambleText(parts[2]));

    Users users(call.store());
    const SiteValues &site = call.store().site();
    // The current code is proved before the new one is judged, so the later messages about the
    // user's codes go only to someone who knows it.
    if (!users.verifyCodeMatches(duz, oldCode))
        return changeRefused(QStringLiteral("The current verify code is not correct."));
    if (newCode != confirmed)
        return changeRefused(QStringLiteral("The confirmation does not match the new code."));
    // Both are in capitals by now, so a change of case alone is no new code.
    if (newCode == oldCode)
        return changeRefused(QStringLiteral("The new code must differ from the current one."));
    if (users.isAccessCode(duz, newCode))
        return changeRefused(QStringLiteral("The new code must differ from the access code."));
    if (const QString problem = verifyCodeFormProblem(newCode, site); !problem.isEmpty())
        return changeRefused(problem);
    if (users.isRecentVerifyCode(duz, newCode, site.verifyHistory))
        return changeRefused(QStringLiteral("The new code must differ from your last %1 verify codes.")
                                 .arg(site.verifyHistory));

    // The lifetime counts from today: with 90 days the code works through day 89 and is expired on
    // day 90. A lifetime of zero or less stores no expiry date.
    const std::optional<QDate> expires = site.verifyLifetimeDays > 0
                                             ? std::optional(call.today().addDays(site.verifyLifetimeDays))
                                             : std::nullopt;
    users.changeVerifyCode(duz, newCode, expires);
    // A user who was already signed on keeps division and context, which completeSignOn would
    // reset.
    if (!session.signedOn()) {
        // The waiting session holds only the user's number, so the record is read here for
        // completeSignOn.
        const std::optional<UserRecord> user = users.user(duz);
        if (!user)
            return changeRefused(QStringLiteral("The user is no longer on this server."));
        // Only success matters here; the greeting it returns is not sent, as this answer has no
        // lines for one.
        if (!completeSignOn(call, *user))
            return changeRefused(noPlace);
    }
    return RpcAnswer::lines({"0"});
}

RpcAnswer verifyCodeHelp(RpcCall &call) {
    return RpcAnswer::lines({verifyCodeRulesText(call.store().site())});
}

RpcAnswer divisionGet(RpcCall &call) {
    const QList<Division> divisions = Users(call.store()).divisions(call.session.duz);
    // With one division or none there is nothing to choose, and "0" says so. Otherwise the count
    // comes first, then a line for each division.
    if (divisions.size() <= 1)
        return RpcAnswer::lines({"0"});
    QStringList lines{QString::number(divisions.size())};
    for (const Division &d : divisions)
        lines << QStringLiteral("%1^%2^%3^%4").arg(d.ien).arg(d.name, d.stationNumber, flag(d.isDefault));
    return RpcAnswer::lines(lines);
}

RpcAnswer divisionSet(RpcCall &call) {
    const QString station = call.text(0).trimmed();
    for (const Division &d : Users(call.store()).divisions(call.session.duz)) {
        // Only the user's own divisions are searched, so no other station can be set. An empty
        // parameter matches nothing, even a division stored without a number. When nothing
        // matches, the session keeps the division it had.
        if (!station.isEmpty() && d.stationNumber == station) {
            call.session.division = d;
            return RpcAnswer::lines({"1"});
        }
    }
    return RpcAnswer::lines({"0"});
}

RpcAnswer userInfo(RpcCall &call) {
    // The record is read afresh, so changes made since sign-on show, while the division comes from
    // the session because divisionSet stores it there.
    const std::optional<UserRecord> user = Users(call.store()).user(call.session.duz);
    if (!user)
        return RpcAnswer::error(RpcFault::NoSuchRecord,
                                QStringLiteral("The signed-on user is no longer on this server."));
    // The lines are read by position, so an empty value still takes its line and a new one belongs
    // at the end.
    return RpcAnswer::lines({QString::number(user->duz), user->name, user->standardName,
                             divisionText(call.session.division), user->title, user->serviceSection,
                             user->language, QString::number(user->dtimeSeconds), user->kpid});
}

} // namespace

void registerKnsSignOnHandlers(RpcRegistry &registry) {
    const RpcRule open{.access = RpcAccess::Open};
    // Signing on records the moment, in a transaction of its own after the code check; a
    // verify-code change writes the code and its history.
    const RpcRule openFiling{.access = RpcAccess::Open, .effect = RpcEffect::Files};
    const RpcRule signOn{.access = RpcAccess::Open, .effect = RpcEffect::FilesBriefly};
    const RpcRule signedOn{.access = RpcAccess::SignedOn};
    registry.add("KNS SIGNON SETUP", signOnSetup, open);
    registry.add("KNS INTRO MSG", introMessage, open);
    registry.add("KNS AV CODE", avCode, signOn);
    // Open to sessions that are not signed on, because a user with an expired code has to change
    // it first; changeVerifyCode does its own check for a known user.
    registry.add("KNS CVC", changeVerifyCode, openFiling);
    registry.add("KNS AV HELP", verifyCodeHelp, open);
    registry.add("KNS DIVISION GET", divisionGet, signedOn);
    registry.add("KNS DIVISION SET", divisionSet, signedOn);
    registry.add("KNS GET USER INFO", userInfo, signedOn);
}
