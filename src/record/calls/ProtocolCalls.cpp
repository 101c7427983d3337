/*
 * Gets a clinic's dosing protocol, falling back to the built-in one in two separate cases.
 */
#include "ProtocolCalls.h"

#include "RpcLines.h"
#include "Trpcb.h"
#include "UnfiledNotes.h"

TDoseProtocol FetchDoseProtocol(const QString &clinicKey) {
    QStringList lines;
    try {
        lines = CallRpcLines(QStringLiteral("QXAMDOSE PROTOCOL"), {clinicKey});
    } catch (const EBrokerError &error) {
        if (NamesUnknownProcedure(error.Message))
            return BuiltInDoseProtocol();
        // Rethrown unchanged, so that a lost connection is not taken for a clinic without its own
        // protocol.
        throw;
    }
    return DoseProtocolFromLines(lines).value_or(BuiltInDoseProtocol());
}
