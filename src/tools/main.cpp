// anticoag-rpc: one remote procedure call from the command line, for site administrators and
// scripted checks.
#include "PrintableText.h"
#include "QXNet.h"
#include "RLQSSOi.h"
#include "RpcArguments.h"
#include "RpcSLogin.h"
#include "SiteScrambleTable.h"
#include "TerminalSignOn.h"
#include "Wsockc.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

constexpr int CallTimeLimit = 30;

// An error's text may quote whatever the server sent.
void printError(const QString &message, int code, const QString &mnemonic) {
    std::fprintf(stderr, "anticoag-rpc: %s\nCode: %d\nMnemonic: %s\n",
                 qPrintable(PrintableErrorText(message)), code, qPrintable(PrintableErrorText(mnemonic)));
}

int usageError(const QString &error) {
    std::fprintf(stderr, "anticoag-rpc: %s\nTry --help.\n", qPrintable(error));
    return 2;
}

void printData(const QString &data) {
    const QByteArray bytes = Wire::toWire(data);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

// The call on a session of its own, without signing on: for checks of the wire itself.
int callWithoutSignOn(const RpcInvocation &invocation, TParams &params) {
    TRLQWinsock transport;
    int socket = 0;
    try {
        socket = transport.NetworkConnect(false, invocation.server, CallTimeLimit, invocation.port);
        if (!transport.IsConnected) {
            printError(QStringLiteral("The server refused the session."), 10002,
                       QStringLiteral("(connection lost)"));
            return 1;
        }
        QString security, application;
        const QString data = transport.tCall(socket, invocation.rpcName, CallTimeLimit, params,
                                             invocation.rpcVersion, security, application);
        if (!security.isEmpty())
            throw EBrokerError(security, QStringLiteral("Error Returned"), 0, {});
        printData(data);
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

// What a call through the call layer left behind: its whole answer text (the call layer keeps only
// its lines) and whether the connection was lost during it.
struct CallOutcome {
    QString resultText;
    bool connectionLost = false;
};

// Signs on the call layer's broker through the silent route, opens the context and makes the call
// through the call layer, which logs it.
int callSignedOn(const RpcInvocation &invocation, const TParams &params, const QString &codes) {
    auto outcome = std::make_shared<CallOutcome>();
    // A command line has no message boxes: the call layer's messages go to standard error.
    SetCallLayerScreen({[](const QString &text, const QString &, int) {
                            std::fprintf(stderr, "anticoag-rpc: %s\n", qPrintable(PrintableErrorText(text)));
                        },
                        {}});
    SetApplicationQuitHandler([outcome] { outcome->connectionLost = true; });
    QString tableError;
    if (!LoadSiteScrambleTable(&tableError)) {
        std::fprintf(stderr, "anticoag-rpc: %s\n", qPrintable(tableError));
        return 1;
    }
    SetSignOnWindows(std::make_shared<TerminalSignOnWindows>(invocation.division));
    TRPCBroker &broker = *SharedBroker();
    broker.SetServer(invocation.server);
    broker.SetListenerPort(invocation.port);
    broker.SetRPCTimeLimit(CallTimeLimit);
    broker.SetAccessVerifyCodes(codes);
    broker.OnRPCCall = [outcome](TRPCBroker &b) { outcome->resultText = b.OnCallResultStr(); };
    try {
        broker.SetConnected(true);
        if (!invocation.context.isEmpty() && !OpenContext(invocation.context)) {
            std::fprintf(stderr, "anticoag-rpc: the user may not use the context \"%s\"\n",
                         qPrintable(invocation.context));
            return 1;
        }
        broker.Param().Assign(params);
        broker.SetRemoteProcedure(invocation.rpcName);
        broker.SetRpcVersion(invocation.rpcVersion);
        const int logged = LoggedCallCount();
        QStringList lines;
        CallBroker(&lines);
        if (invocation.log && LoggedCallCount() > logged) {
            QStringList entry;
            LoadLoggedCall(LoggedCallCount() - 1, entry);
            std::fprintf(stderr, "%s\n", qPrintable(entry.join(u'\n')));
        }
        if (outcome->connectionLost) {
            std::fprintf(stderr, "anticoag-rpc: %s\n", qPrintable(PrintableErrorText(broker.RPCBError())));
            return 1;
        }
        printData(outcome->resultText);
        return 0;
    } catch (const ECallNotSent &e) {
        return usageError(PrintableErrorText(e.Message));
    } catch (const EBrokerError &e) {
        // The broker's error text carries the reason a sign-on was refused on its last line.
        printError(broker.RPCBError().isEmpty() ? e.Message : broker.RPCBError(), e.Code, e.Mnemonic);
    } catch (const Wire::PackError &e) {
        return usageError(e.message());
    }
    return 1;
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

    if (!invocation->signOn)
        return callWithoutSignOn(*invocation, params);
    // A workstation with a token service signs on without codes, unless it is given codes.
    const std::optional<QString> codes =
        qEnvironmentVariable("ANTICOAG_AV").isEmpty() && TokenServiceSetUp() ? QString() : SignOnCodes(error);
    if (!codes)
        return usageError(error);
    return callSignedOn(*invocation, params, *codes);
}
