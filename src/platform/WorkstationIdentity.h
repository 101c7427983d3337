// Who runs this program on the workstation, as the security identifier text the clinical server
// records at sign-on: the Windows account's own SID, and on a Unix system the standard Unix-user
// form S-1-22-1-uid (WorkstationIdentityWindows.cpp, WorkstationIdentityPosix.cpp).
#pragma once

#include <QString>

namespace WorkstationIdentity {

// The identifier of the thread's user, or of the process's when the thread has no token of its
// own; empty when it cannot be read.
QString SecurityIdentifierText();

} // namespace WorkstationIdentity
