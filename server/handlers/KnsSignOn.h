// What every sign-on route of the server shares: the answer of a credential check and the
// session made the user's.
#pragma once

#include "RpcRegistry.h"
#include "SignOnThrottle.h"
#include "store/Users.h"

#include <optional>

// Lines of "KNS AV CODE" and of the other checks read like it: 1 user number or 0, 2 sign-on
// refused outright, 3 verify code expired, 4 message, 5 unused (0), 6 number of greeting lines,
// 7 onward the greeting.
RpcAnswer avCodeAnswer(qint64 duz, bool refused, bool expired, const QString &message,
                       const QStringList &greetingLines = {});

// Makes the session belong to the user: the default division (or the only one), a fresh count of
// failed attempts, one of the server's places for signed-on sessions. Returns the greeting, made
// before this sign-on is recorded; nothing, and the session unchanged, when no place is free. It
// writes inside the caller's transaction.
std::optional<QStringList> completeSignOn(RpcCall &call, const UserRecord &user);
// The answer of a sign-on route whose checks passed: completeSignOn in a transaction of its own.
RpcAnswer signOnAnswer(RpcCall &call, const UserRecord &user);
// The sign-on rules of the site for the throttle, and the answer to an attempt it holds back.
SignOnThrottle::Rules throttleRules(RpcCall &call);
RpcAnswer throttledAnswer(RpcCall &call, qint64 waitMs);
