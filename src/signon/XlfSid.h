// How the workstation names its user to the server in the window sign-on's set-up call: the
// site's security phrase when one is set, else the security identifier of the account running
// the program, scrambled behind the "-35^" marker.
#pragma once

#include <QString>

QString SignOnSetupIdentity(const QString &securityPhrase);
