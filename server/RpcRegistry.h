// Remote procedures by name. A handler gets the session and the decoded parameters and returns
// the answer text; it never sees a socket. Each namespace registers its handlers from its own
// file under handlers/.
#pragma once

#include "WireCodec.h"

#include <QHash>
#include <QStringList>

class Session;
class Store;
struct ServerContext;

inline const QString AnticoagContext = QStringLiteral("QXAM ANTICOAGULATION CONTEXT");

class RpcAnswer {
public:
    // A list answer: every line ends with CR LF, so trailing empty lines survive.
    static RpcAnswer lines(const QStringList &lines);
    // A single value, sent as it is.
    static RpcAnswer value(const QString &text) { return RpcAnswer(text, false); }
    // A server error: the client raises it with this text.
    static RpcAnswer error(const QString &message) { return RpcAnswer(message, true); }

    const QString &text() const { return FText; }
    bool isError() const { return FIsError; }

private:
    RpcAnswer(const QString &text, bool isError) : FText(text), FIsError(isError) {}
    QString FText;
    bool FIsError;
};

struct RpcCall {
    ServerContext &server;
    Session &session;
    const QList<Wire::Param> &params;

    Store &store() const;
    // The text of parameter i (0-based) when it is a literal, reference or stream; else empty.
    QString text(int i) const;
};

using RpcHandler = RpcAnswer (*)(RpcCall &call);

enum class RpcAccess {
    Open,      // sign-on and broker services: any time
    SignedOn,  // after sign-on, before any context
    InContext, // after sign-on, inside a context that lists the procedure
};

struct RpcRule {
    RpcAccess access = RpcAccess::InContext;
    QStringList contexts = {AnticoagContext};
    // Carries codes: the log shows nothing of its parameters, answer or error text.
    bool confidential = false;
};

class RpcRegistry {
public:
    struct Entry {
        RpcHandler handler;
        RpcRule rule;
    };

    void add(const QString &name, RpcHandler handler, RpcRule rule = {});
    const Entry *find(const QString &name) const;

private:
    QHash<QString, Entry> entries;
};
