/*
 * Turns the bytes of one connection into answer bytes through three states: awaiting the connect
 * command, open, finished. feed() pushes bytes into the decoder and passes each complete request
 * to handle(), which sends commands to handleCommand() and, once the session is open, procedure
 * calls to dispatchCall(). Finished is final: nothing leaves it, and later bytes are ignored. The
 * session count and the last id are atomics shared with other engines through the ServerContext,
 * and the destructor gives back the locks and the place.
 */
#include "SessionEngine.h"

#include "Dispatcher.h"
#include "ServerContext.h"

namespace {

Wire::RequestLimits decoderLimits(const ServerLimits &limits) {
    Wire::RequestLimits out;
    out.maxRequestBytes = limits.maxRequestBytes;
    out.maxParams = limits.maxParams;
    out.maxEntries = limits.maxEntries;
    return out;
}

QByteArray encode(const RpcAnswer &answer) {
    if (answer.isError())
        return Wire::encodeServerError(answer.text());
    return Wire::encodeAnswer({}, {}, answer.text());
}

const QString connectCommand = QStringLiteral("TCPConnect");
const QString byeCommand = QStringLiteral("#BYE#");

} // namespace

SessionEngine::SessionEngine(ServerContext &server, Store &store)
    : server(server), store(store), FSession(++server.lastSessionId), decoder(decoderLimits(server.limits)) {}

SessionEngine::SessionEngine(ServerContext &server) : SessionEngine(server, server.store) {}

SessionEngine::~SessionEngine() {
    server.locks.releaseAll(FSession.id);
    // A session that was refused or never connected holds no place, so it must not lower the count
    // or log an end.
    if (counted) {
        --server.openSessions;
        log(QStringLiteral("session %1 ended").arg(FSession.id));
    }
}

// With a limit of 200 and 199 open, two threads may both read 199; one exchange succeeds, the
// other fails, reloads 200 into open and returns false.
bool SessionEngine::takeSessionPlace() {
    int open = server.openSessions.load();
    do {
        if (open >= server.limits.maxSessions)
            return false;
    } while (!server.openSessions.compare_exchange_weak(open, open + 1));
    return true;
}

void SessionEngine::log(const QString &line) {
    if (server.log)
        server.log(line);
}

QByteArray SessionEngine::feed(QByteArrayView bytes) {
    QByteArray out;
    if (state == State::Finished)
        return out;
    decoder.feed(bytes);
    // Loops because one chunk may hold several requests; a request that follows #BYE# in the same
    // chunk gets no answer.
    while (state != State::Finished) {
        if (decoder.status() == Wire::DecodeStatus::Complete) {
            out += handle(decoder.take());
        } else if (decoder.status() == Wire::DecodeStatus::Error) {
            log(QStringLiteral("session %1 unreadable request: %2")
                    .arg(FSession.id)
                    .arg(decoder.error().text));
            out += closeWithError(
                QStringLiteral("The server could not read the request: %1").arg(decoder.error().text));
        } else {
            break;
        }
    }
    return out;
}

QByteArray SessionEngine::closeWithError(const QString &message) {
    state = State::Finished;
    return Wire::encodeServerError(message);
}

QByteArray SessionEngine::handle(const Wire::Request &request) {
    if (request.isCommand)
        return handleCommand(request);
    if (state != State::Open)
        return closeWithError(QStringLiteral("Connect before calling remote procedures."));
    const RpcAnswer answer = dispatchCall(server, store, FSession, request);
    // The state stays Open when encoding fails, so the client can go on calling after this error.
    try {
        return encode(answer);
    } catch (const Wire::PackError &) {
        // Data the wire cannot carry (the end byte inside it); the client gets an error instead.
        return Wire::encodeServerError(
            QStringLiteral("The answer of %1 cannot be sent over the broker connection.").arg(request.name));
    }
}

QByteArray SessionEngine::handleCommand(const Wire::Request &request) {
    if (request.name == connectCommand) {
        if (state != State::AwaitingConnect)
            return closeWithError(QStringLiteral("The session is already connected."));
        if (!takeSessionPlace()) {
            log(QStringLiteral("session %1 refused: %2 sessions open")
                    .arg(FSession.id)
                    .arg(server.openSessions.load()));
            // A full server answers in the normal form, not as a server error, and finishes
            // without setting counted.
            state = State::Finished;
            return Wire::encodeAnswer({}, {}, QStringLiteral("(connection lost)"));
        }
        counted = true;
        state = State::Open;
        // Parameters the client left out read as empty; the second one is not used.
        auto text = [&](int i) { return i < request.params.size() ? request.params[i].value : QString(); };
        FSession.workstationAddress = text(0);
        FSession.workstationName = text(2);
        log(QStringLiteral("session %1 started from %2 (%3)")
                .arg(FSession.id)
                .arg(loggable(FSession.workstationAddress), loggable(FSession.workstationName)));
        return Wire::encodeAnswer({}, {}, QStringLiteral("accept"));
    }
    if (request.name == byeCommand) {
        state = State::Finished;
        return Wire::encodeAnswer({}, {}, byeCommand);
    }
    return closeWithError(QStringLiteral("Unknown command %1.").arg(loggable(request.name)));
}
