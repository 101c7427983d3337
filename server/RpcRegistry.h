// Remote procedures by name. A handler gets the session and the decoded parameters and returns
// the answer text; it never sees a socket. Each namespace registers its handlers from its own
// files under handlers/, one file per subject.
#pragma once

#include "WireCodec.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <optional>

class Session;
class Store;
struct ServerContext;

inline const QString AnticoagContext = QStringLiteral("QXAM ANTICOAGULATION CONTEXT");

// Why a procedure answered with an error, as the log names it. The log never holds the error
// text itself, since that may quote what the client sent.
enum class RpcFault {
    BadParameter,
    NoSuchRecord,
    NotPermitted,
    ServerFailure,
};

QString faultName(RpcFault fault);

class RpcAnswer {
public:
    // A list answer: every line ends with CR LF, so trailing empty lines survive.
    static RpcAnswer lines(const QStringList &lines);
    // A single value, sent as it is.
    static RpcAnswer value(const QString &text) { return RpcAnswer(text, std::nullopt); }
    // A server error: the client raises it with this text.
    static RpcAnswer error(RpcFault fault, const QString &message) { return RpcAnswer(message, fault); }
    // The answers of a filing procedure: "1" filed, "0^" + the reason it was not.
    static RpcAnswer filed() { return value(QStringLiteral("1")); }
    static RpcAnswer notFiled(const QString &reason) { return value(QStringLiteral("0^") + reason); }

    const QString &text() const { return FText; }
    bool isError() const { return FFault.has_value(); }
    RpcFault fault() const { return FFault.value_or(RpcFault::ServerFailure); }
    // A "0^reason" answer: for a filing procedure it means nothing was filed.
    bool isRefusal() const { return !isError() && FText.startsWith(QStringLiteral("0^")); }

private:
    RpcAnswer(const QString &text, std::optional<RpcFault> fault) : FText(text), FFault(fault) {}
    QString FText;
    std::optional<RpcFault> FFault;
};

// One entry of a list or global parameter.
struct RpcEntry {
    QString subscript;
    QString value;
    bool operator==(const RpcEntry &) const = default;
};

// What a handler sees of its call: the server, the session, and the parameters by position.
class RpcCall {
public:
    RpcCall(ServerContext &server, Store &store, Session &session, const QList<Wire::Param> &params)
        : server(server), session(session), FStore(store), params(params) {}

    ServerContext &server;
    Session &session;

    // The connection of the thread running the call; a filing's transaction is on it.
    Store &store() const { return FStore; }
    // The server's today and now, which serve --today may pin; every date a handler reports or
    // files comes from here.
    QDate today() const;
    QDateTime now() const;

    // The text of parameter i (0-based) when it is a literal, reference or stream; else empty.
    QString text(int i) const;
    // The entries of parameter i when it is a list or global, in the order they were sent; empty
    // for any other kind. An entry sent without a value reads as empty, not as the placeholder
    // character the wire carries for it.
    QList<RpcEntry> list(int i) const;

private:
    Store &FStore;
    const QList<Wire::Param> &params;
};

using RpcHandler = RpcAnswer (*)(RpcCall &call);

enum class RpcAccess {
    Open,      // sign-on and broker services: any time
    SignedOn,  // after sign-on, before any context
    InContext, // after sign-on, inside a context that lists the procedure
};

enum class RpcEffect {
    Reads,
    // Writes the store: the whole call is one transaction, kept only when the answer is neither
    // an error nor a "0^reason" refusal.
    Files,
    // Writes the store in transactions of its own, each as short as the rows it writes, after
    // checks that take long (code hashes) and must not hold other filings up: signing on.
    FilesBriefly,
};

struct RpcRule {
    RpcAccess access = RpcAccess::InContext;
    RpcEffect effect = RpcEffect::Reads;
    QStringList contexts = {AnticoagContext};
};

class RpcRegistry {
public:
    struct Entry {
        RpcHandler handler;
        RpcRule rule;
    };

    void add(const QString &name, RpcHandler handler, RpcRule rule = {});
    const Entry *find(const QString &name) const;
    QStringList names() const;

private:
    QHash<QString, Entry> entries;
};
