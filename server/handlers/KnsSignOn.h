// What every sign-on route of the server shares: the answer of a credential check and the
// session made the user's.
#pragma once

#include "RpcRegistry.h"
#include "store/Users.h"

// Lines of "KNS AV CODE" and of the other checks read like it: 1 user number or 0, 2 sign-on
// refused outright, 3 verify code expired, 4 message, 5 unused (0), 6 number of greeting lines,
// 7 onward the greeting.
RpcAnswer avCodeAnswer(qint64 duz, bool refused, bool expired, const QString &message,
                       const QStringList &greetingLines = {});

// Makes the session belong to the user: the default division (or the only one), a fresh count of
// failed attempts. Returns the greeting, made before this sign-on is recorded.
QStringList completeSignOn(RpcCall &call, const UserRecord &user);
