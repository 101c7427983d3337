/*
 * Turns the bytes of one connection into the bytes to send back. Received bytes go into a decoder,
 * and each whole request or decoding error it yields is answered one at a time, in order. Commands
 * open and end the session, while remote procedure calls go to the dispatcher only once it is
 * open. The state ends at Finished, after which no more bytes are decoded and nothing more is
 * answered. The session's place and record locks belong to the shared server context and are given
 * back when the engine is destroyed.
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

// The atomic increment gives sessions made at the same time on different threads different ids;
// the first is 1.
SessionEngine::SessionEngine(ServerContext &server, Store &store)
    : server(server), store(store), FSession(++server.lastSessionId), decoder(decoderLimits(server.limits)) {}

SessionEngine::SessionEngine(ServerContext &server) : SessionEngine(server, server.store) {}

SessionEngine::~SessionEngine() {
    server.locks.releaseAll(FSession.id);
    // Only a session that took a place gives one back, so a refused connection does not lower a
    // count it never raised.
    if (counted) {
        --server.openSessions;
        if (FSession.signedOn())
            --server.signedOnSessions;
        log(QStringLiteral("session %1 ended").arg(FSession.id));
    }
}

bool SessionEngine::takeSessionPlace() {
    // A server whose signed-on places are all taken has no use for one more connection either.
    if (server.signedOnSessions.load() >= server.limits.maxSessions)
        return false;
    // openSessions includes the signed-on sessions, so their number is added to the limit: with
    // 400 unsigned places and 30 users signed on the limit is 430, which still leaves 400 for the
    // others.
    const int limit = server.limits.maxUnsignedConnections + server.signedOnSessions.load();
    return ServerContext::takePlace(server.openSessions, limit);
}

void SessionEngine::log(const QString &line) {
    if (server.log)
        server.log(line);
}

void SessionEngine::receive(QByteArrayView bytes) {
    if (state != State::Finished)
        decoder.feed(bytes);
}

// A decoding error counts as a request too, so that answerNext gets to report it.
bool SessionEngine::hasRequest() const {
    return state != State::Finished && decoder.status() != Wire::DecodeStatus::NeedMore;
}

QByteArray SessionEngine::answerNext() {
    if (!hasRequest())
        return {};
    try {
        if (decoder.status() == Wire::DecodeStatus::Complete)
            return handle(decoder.take());
        log(QStringLiteral("session %1 unreadable request: %2").arg(FSession.id).arg(decoder.error().text));
        return closeWithError(
            QStringLiteral("The server could not read the request: %1").arg(decoder.error().text));
    } catch (...) {
        // Nothing a client sends may stop the server: this session ends, every other goes on.
        // The line is fixed, since whatever failed may be about what the client sent.
        log(QStringLiteral("session %1 dropped: the server failed while answering it").arg(FSession.id));
        // Finished also makes hasRequest false, which ends the loop in feed; the client gets no
        // answer to this request.
        state = State::Finished;
        return {};
    }
}

QByteArray SessionEngine::feed(QByteArrayView bytes) {
    receive(bytes);
    QByteArray out;
    while (hasRequest())
        out += answerNext();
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
    try {
        return encode(answer);
    } catch (const Wire::PackError &) {
        // Data the wire cannot carry (the end byte inside it); the client gets an error instead.
        return Wire::encodeServerError(
            QStringLiteral("The answer of %1 cannot be sent over the broker connection.")
                .arg(quotable(request.name)));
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
            // The refusal goes out as an ordinary answer, not as a server error, and counted stays
            // false.
            state = State::Finished;
            return Wire::encodeAnswer({}, {}, QStringLiteral("(connection lost)"));
        }
        // Set as soon as the place is taken, so the destructor returns it even if a later step
        // here throws.
        counted = true;
        state = State::Open;
        // Parameters the client left out read as empty; with one parameter, the address is set and
        // the name stays empty.
        auto text = [&](int i) { return i < request.params.size() ? request.params[i].value : QString(); };
        FSession.workstationAddress = text(0);
        FSession.workstationName = text(2);
        // What the workstation says of itself stays out of the log: the session's id stands for it.
        log(QStringLiteral("session %1 started").arg(FSession.id));
        return Wire::encodeAnswer({}, {}, QStringLiteral("accept"));
    }
    // Accepted in any state before Finished, even without a connect request.
    if (request.name == byeCommand) {
        state = State::Finished;
        return Wire::encodeAnswer({}, {}, byeCommand);
    }
    return closeWithError(QStringLiteral("Unknown command %1.").arg(quotable(request.name)));
}
