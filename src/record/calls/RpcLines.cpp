/*
 * Makes the call first, then reads its lines from the shared broker.
 */
#include "RpcLines.h"

#include "QXNet.h"
#include "Trpcb.h"

QStringList CallRpcLines(const QString &rpcName, const TRpcArgs &args) {
    CallRpc(rpcName, args);
    return SharedBroker()->Results();
}
