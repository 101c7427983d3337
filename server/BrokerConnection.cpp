#include "BrokerConnection.h"

#include "ServerContext.h"
#include "store/Store.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr qsizetype readChunk = 64 * 1024;
// An unsent backlog of answers this large stops the reading of further requests until the client
// catches up, so a client that only sends cannot make the server buffer without end.
constexpr qsizetype writeBacklogLimit = 1024 * 1024;

bool wouldBlock() {
    return errno == EAGAIN || errno == EINTR; // EWOULDBLOCK is EAGAIN here
}

} // namespace

BrokerConnection::BrokerConnection(ServerContext &context, Store &store, qintptr descriptor, QObject *parent)
    : QObject(parent), descriptor(int(descriptor)), engine(context, store),
      readable(descriptor, QSocketNotifier::Read), writable(descriptor, QSocketNotifier::Write) {
    ::fcntl(this->descriptor, F_SETFL, ::fcntl(this->descriptor, F_GETFL) | O_NONBLOCK);
    writable.setEnabled(false);
    connect(&readable, &QSocketNotifier::activated, this, &BrokerConnection::readRequests);
    connect(&writable, &QSocketNotifier::activated, this, &BrokerConnection::sendAnswers);
    const int idleSeconds =
        context.limits.idleSeconds > 0 ? context.limits.idleSeconds : store.site().brokerTimeoutSeconds;
    idleLimitMs = qint64(idleSeconds) * 1000;
    idle.setSingleShot(true);
    connect(&idle, &QTimer::timeout, this, [this, &context] {
        // The timer is not moved on by every request, which would cost each call a good part of
        // its time; when it fires, it waits again for what remains since the last one.
        if (const qint64 quiet = sinceRequest.elapsed(); quiet < idleLimitMs) {
            idle.start(int(idleLimitMs - quiet));
            return;
        }
        if (context.log)
            context.log(QStringLiteral("session %1 idle too long; closed").arg(engine.session().id));
        end();
    });
    sinceRequest.start();
    idle.start(int(idleLimitMs));
}

BrokerConnection::~BrokerConnection() {
    readable.setEnabled(false);
    writable.setEnabled(false);
    ::close(descriptor);
}

void BrokerConnection::readRequests() {
    char buffer[readChunk];
    const ssize_t got = ::recv(descriptor, buffer, sizeof buffer, 0);
    if (got < 0 && wouldBlock())
        return;
    if (got <= 0) { // the client went away
        end();
        return;
    }
    sinceRequest.start();
    unsent += engine.feed(QByteArrayView(buffer, got));
    closing = engine.finished();
    sendAnswers();
}

void BrokerConnection::sendAnswers() {
    while (sent < unsent.size()) {
        const ssize_t n =
            ::send(descriptor, unsent.constData() + sent, size_t(unsent.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && wouldBlock())
            break;
        if (n < 0) {
            end();
            return;
        }
        sent += n;
    }
    if (sent == unsent.size()) {
        unsent.clear();
        sent = 0;
    }
    const qsizetype backlog = unsent.size() - sent;
    if (closing && backlog == 0) {
        end();
        return;
    }
    writable.setEnabled(backlog > 0);
    readable.setEnabled(!closing && backlog < writeBacklogLimit);
}

void BrokerConnection::end() {
    readable.setEnabled(false);
    writable.setEnabled(false);
    idle.stop();
    deleteLater();
}
