/*
 * Puts each literal into the broker parameter of the same index, makes the call and returns the
 * broker's result lines.
 */
#include "SignOnCalls.h"

#include "Trpcb.h"

QStringList CallWithLiterals(TRPCBroker &broker, const QString &procedure, const QStringList &literals) {
    broker.SetRemoteProcedure(procedure);
    for (qsizetype i = 0; i < literals.size(); ++i) {
        TParamRecord &param = broker.Param()[int(i)];
        param.PType = TParamType::literal;
        param.Value = literals[i];
    }
    broker.Call();
    return broker.Results();
}
