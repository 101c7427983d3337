/*
 * Builds the identifier from the process's effective user id, so uid 1000 gives "S-1-22-1-1000".
 */
#include "WorkstationIdentity.h"

#include <unistd.h>

QString WorkstationIdentity::SecurityIdentifierText() {
    return QStringLiteral("S-1-22-1-%1").arg(geteuid());
}
