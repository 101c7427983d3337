// A scripted server that signs anyone on silently and answers by procedure name, with answers a
// test may replace and wire faults it may put on one call or on every call: for the broker's
// sign-on and for the windows' own calls.
#pragma once

#include "ScriptedServer.h"
#include "Trpcb.h"

#include <QHash>
#include <QPair>
#include <QStringList>

#include <memory>
#include <mutex>

class ISignOnWindows;

class CannedSignOnServer {
public:
    using Reply = ScriptedServer::Reply;
    static constexpr int EveryCall = -1;

    CannedSignOnServer();

    // What the server answers before a test replaces anything: the calls of a silent sign-on and
    // "QXAM ECHO", each by procedure name with its lines joined by CR LF.
    static const QHash<QString, QString> &SignOnAnswers();

    void set(const QString &procedure, const QStringList &lines);
    // The call of that name that comes after `before` others (EveryCall: each call) gets this
    // reply instead of its answer.
    void fault(const QString &procedure, const Reply &reply, int before = 0);
    // The server drops the connection whenever this procedure is called.
    void drop(const QString &procedure) { fault(procedure, Reply{ScriptedServer::close()}, EveryCall); }
    // The first parameter of every call of the procedure.
    QStringList sent(const QString &procedure) const;

    // A broker that signs on to this server with codes when it connects.
    std::unique_ptr<TRPCBroker> broker(std::shared_ptr<ISignOnWindows> windows = {});
    std::unique_ptr<TRPCBroker> connectedBroker();

private:
    std::optional<Reply> replyTo(const Wire::Request &request, int before);

    std::mutex mutex;
    QHash<QString, QString> answers;
    QHash<QString, QPair<int, Reply>> faults;

public:
    ScriptedServer server;
};
