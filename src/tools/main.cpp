// anticoag-rpc: one remote procedure call from the command line, for site administrators and
// scripted checks.
#include "RpcArguments.h"
#include "Wsockc.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int CallTimeLimit = 30;

void printError(const QString &message, int code, const QString &mnemonic) {
    QString text = message;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    std::fprintf(stderr, "anticoag-rpc: %s\nCode: %d\nMnemonic: %s\n", qPrintable(text), code,
                 qPrintable(mnemonic));
}

int usageError(const QString &error) {
    std::fprintf(stderr, "anticoag-rpc: %s\nTry --help.\n", qPrintable(error));
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QString error;
    const std::optional<RpcInvocation> invocation = ParseRpcCommandLine(app.arguments().mid(1), error);
    if (!invocation) {
        if (!error.isEmpty())
            return usageError(error);
        std::fputs(qPrintable(RpcUsage()), stdout);
        return 0;
    }
    TParams params;
    for (int i = 0; i < int(invocation->params.size()); ++i)
        if (!FillParam(invocation->params[i], params, i, error))
            return usageError(QStringLiteral("parameter %1: %2").arg(i + 1).arg(error));

    TRLQWinsock transport;
    int socket = 0;
    try {
        socket = transport.NetworkConnect(false, invocation->server, CallTimeLimit, invocation->port);
        if (!transport.IsConnected) {
            printError(QStringLiteral("The server refused the session."), 10002,
                       QStringLiteral("(connection lost)"));
            return 1;
        }
        QString security, application;
        const QString data = transport.tCall(socket, invocation->rpcName, CallTimeLimit, params,
                                             invocation->rpcVersion, security, application);
        if (!security.isEmpty())
            throw EBrokerError(security, QStringLiteral("Error Returned"), 0, {});
        const QByteArray bytes = Wire::toWire(data);
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
        transport.NetworkDisconnect(socket);
        return 0;
    } catch (const EBrokerError &e) {
        printError(e.Message, e.Code, e.Mnemonic);
    } catch (const Wire::PackError &e) {
        transport.NetworkDisconnect(socket);
        return usageError(e.message());
    }
    transport.NetworkDisconnect(socket);
    return 1;
}
