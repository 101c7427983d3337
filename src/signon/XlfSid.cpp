/*
 * Scrambles the phrase or, failing that, the account's identifier, leaving the "-35^" in front
 * readable.
 */
#include "XlfSid.h"

#include "RLQHash.h"
#include "WorkstationIdentity.h"

QString SignOnSetupIdentity(const QString &securityPhrase) {
    const QString identity =
        securityPhrase.isEmpty() ? WorkstationIdentity::SecurityIdentifierText() : securityPhrase;
    return QStringLiteral("-35^") + ScrambleText(identity);
}
