/*
 * Drives a TRPCBroker through silent sign-on and context creation, then through remote calls.
 * open() has to come before call(), value() or broker(), since it creates the broker they use. The
 * window double is made once in the constructor and shared with each sign-on sequence that open()
 * sets up.
 */
#include "ServerSession.h"

#include "RpcSLogin.h"

namespace {

// A user of several divisions works in the first one offered.
class FirstDivision : public SignOnWindowsDouble {
public:
    QString SelectDivision(const QStringList &divisionLines) override {
        // The base call is made for its record in divisionWindows; its answer, divisionPick, is
        // dropped.
        SignOnWindowsDouble::SelectDivision(divisionLines);
        return divisionLines.value(0);
    }
};

} // namespace

ServerSession::ServerSession() : windows(std::make_shared<FirstDivision>()) {}

ServerSession::~ServerSession() {
    close();
}

bool ServerSession::open(quint16 port, const QString &accessCode, const QString &verifyCode,
                         const QString &context) {
    FBroker = std::make_unique<TRPCBroker>();
    FBroker->SetServer("127.0.0.1");
    FBroker->SetListenerPort(port);
    FBroker->SetAccessVerifyCodes(accessCode + u';' + verifyCode);
    FBroker->SetSignOnLayer(std::make_shared<TSignOnSequence>(windows));
    // A failed sign-on can show in two ways, as an exception or as a broker left unconnected, and
    // both end up in FError.
    try {
        FBroker->SetConnected(true);
        if (!FBroker->Connected()) {
            FError = "not connected: " + FBroker->RPCBError();
            return false;
        }
        if (!FBroker->CreateContext(context)) {
            FError = "the context " + context + " was not opened";
            return false;
        }
    } catch (const EBrokerError &e) {
        FError = e.Message;
        return false;
    }
    return true;
}

QStringList ServerSession::call(const QString &procedure, const QStringList &literals) {
    FBroker->SetRemoteProcedure(procedure);
    for (int i = 0; i < literals.size(); ++i) {
        FBroker->Param()[i].PType = TParamType::literal;
        FBroker->Param()[i].Value = literals[i];
    }
    FBroker->Call();
    return FBroker->Results();
}

QString ServerSession::value(const QString &procedure, const QStringList &literals) {
    // An answer without lines gives an empty string.
    return call(procedure, literals).value(0);
}

void ServerSession::close() {
    if (FBroker && FBroker->Connected())
        FBroker->SetConnected(false);
}
