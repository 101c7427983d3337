// One workstation's session with a live anticoag-server, through the tool's own broker: signed
// on silently with a user's codes, inside the anticoagulation context, calling procedures with
// literal parameters. A user of several divisions signs on in the first one offered.
#pragma once

#include "SignOnWindowsDouble.h"
#include "Trpcb.h"

#include <QString>
#include <QStringList>

#include <memory>

class ServerSession {
public:
    ServerSession();
    ~ServerSession();
    ServerSession(const ServerSession &) = delete;
    ServerSession &operator=(const ServerSession &) = delete;

    // False, with the reason in error(), when the sign-on or the context failed.
    bool open(quint16 port, const QString &accessCode, const QString &verifyCode,
              const QString &context = QStringLiteral("QXAM ANTICOAGULATION CONTEXT"));
    // The result lines; a server error is raised as EBrokerError.
    QStringList call(const QString &procedure, const QStringList &literals = {});
    // The first result line.
    QString value(const QString &procedure, const QStringList &literals = {});
    // Ends the session with "#BYE#".
    void close();

    TRPCBroker &broker() { return *FBroker; }
    QString error() const { return FError; }

private:
    std::shared_ptr<SignOnWindowsDouble> windows;
    std::unique_ptr<TRPCBroker> FBroker;
    QString FError;
};
