// The profile as "QXAM1 ACDATA" answers it, which is also the text an earlier version of a
// profile is kept as when a filing replaces it.
#pragma once

#include "store/AnticoagFile.h"

#include <QString>
#include <QStringList>

namespace ProfileAnswer {

// Six lines: 0 special instructions, 1 risks, 2 people allowed to take a message, 3 the profile
// line with the lock piece (19) as given, 4 the reminder, 5 bridging ("1" eligible, then the
// comments).
QStringList lines(const Profile &profile, const QString &lockPiece);
// The profile as it is kept when a filing replaces it.
QString version(const Profile &profile);

} // namespace ProfileAnswer
