#include "BrokerConnection.h"

#include "ServerContext.h"
#include "store/Store.h"

#include <QHostAddress>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr qsizetype readChunk = 64 * 1024;
// Unread answers this large stop the answering (and so the reading) of further requests until
// the client catches up, so a client that only sends cannot make the server buffer without end.
constexpr qsizetype writeBacklogLimit = 1024 * 1024;
// The most one turn of the event loop sends, and how long it answers requests, for one
// connection: the worker's other connections get their turn in between.
constexpr qsizetype writePiece = 256 * 1024;
constexpr qint64 answerTurnMs = 20;

bool wouldBlock() {
    return errno == EAGAIN || errno == EINTR; // EWOULDBLOCK is EAGAIN here
}

QString peerAddress(int descriptor) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return {};
    QHostAddress host(reinterpret_cast<const sockaddr *>(&address));
    return host.toString();
}

} // namespace

BrokerConnection::BrokerConnection(ServerContext &context, Store &store, qintptr descriptor, QObject *parent)
    : QObject(parent), context(context), descriptor(int(descriptor)), engine(context, store),
      readable(descriptor, QSocketNotifier::Read), writable(descriptor, QSocketNotifier::Write) {
    ::fcntl(this->descriptor, F_SETFL, ::fcntl(this->descriptor, F_GETFL) | O_NONBLOCK);
    engine.session().peerAddress = peerAddress(this->descriptor);
    writable.setEnabled(false);
    connect(&readable, &QSocketNotifier::activated, this, &BrokerConnection::readRequests);
    connect(&writable, &QSocketNotifier::activated, this, &BrokerConnection::sendAnswers);
    const int idleSeconds =
        context.limits.idleSeconds > 0 ? context.limits.idleSeconds : store.site().brokerTimeoutSeconds;
    idleLimitMs = qint64(idleSeconds) * 1000;
    resume.setSingleShot(true);
    connect(&resume, &QTimer::timeout, this, &BrokerConnection::answerRequests);
    hold.setSingleShot(true);
    connect(&hold, &QTimer::timeout, this, [this] {
        unsent += held;
        held.clear();
        answerRequests();
    });
    // The timer is not moved on by every request, which would cost each call a good part of its
    // time; when it fires, it waits again for what remains, and it is brought forward only when a
    // limit nearer than the one it waits for begins.
    timeLimit.setSingleShot(true);
    connect(&timeLimit, &QTimer::timeout, this, [this] {
        armedForMs = -1;
        checkDeadline();
    });
    age.start();
    checkDeadline();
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
    if (requestBeganMs < 0)
        requestBeganMs = age.elapsed();
    engine.receive(QByteArrayView(buffer, got));
    answerRequests();
}

void BrokerConnection::answerRequests() {
    QElapsedTimer turn;
    turn.start();
    while (!closing && held.isEmpty() && backlog() < writeBacklogLimit && engine.hasRequest()) {
        if (turn.elapsed() >= answerTurnMs) {
            resume.start(0);
            break;
        }
        QByteArray answer = engine.answerNext();
        closing = engine.finished();
        lastRequestMs = age.elapsed();
        requestBeganMs = engine.midRequest() ? lastRequestMs : -1;
        if (const int delay = std::exchange(engine.session().answerDelayMs, 0); delay > 0) {
            held = std::move(answer);
            hold.start(delay);
            break;
        }
        unsent += answer;
    }
    sendAnswers();
}

void BrokerConnection::sendAnswers() {
    const qsizetype stopAt = qMin(unsent.size(), sent + writePiece);
    while (sent < stopAt) {
        const ssize_t n = ::send(descriptor, unsent.constData() + sent, size_t(stopAt - sent), MSG_NOSIGNAL);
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
    } else if (sent >= writeBacklogLimit) {
        unsent.remove(0, sent);
        sent = 0;
    }
    if (closing && backlog() == 0 && held.isEmpty()) {
        end();
        return;
    }
    // Answering may have stopped at the limit; once the client has read enough it goes on.
    if (!closing && held.isEmpty() && backlog() < writeBacklogLimit && engine.hasRequest() &&
        !resume.isActive())
        resume.start(0);
    updatePumps();
}

void BrokerConnection::updatePumps() {
    const bool over = backlog() >= writeBacklogLimit;
    if (over && overLimitSinceMs < 0)
        overLimitSinceMs = age.elapsed();
    else if (!over)
        overLimitSinceMs = -1;
    writable.setEnabled(backlog() > 0);
    // Bytes are read only when every request read so far is answered: what waits in the decoder
    // stays within one read.
    readable.setEnabled(!closing && !over && held.isEmpty() && !engine.hasRequest());
    checkDeadline();
}

qint64 BrokerConnection::deadline(QString *reason) const {
    if (!engine.connected()) {
        *reason = QStringLiteral("sent no connect request in time");
        return qint64(context.limits.connectSeconds) * 1000;
    }
    if (overLimitSinceMs >= 0) {
        *reason = QStringLiteral("left its answers unread too long");
        return overLimitSinceMs + idleLimitMs;
    }
    if (requestBeganMs >= 0 && engine.midRequest()) {
        *reason = QStringLiteral("took too long to send a request");
        return qMin(requestBeganMs + qint64(context.limits.requestSeconds) * 1000,
                    lastRequestMs + idleLimitMs);
    }
    *reason = QStringLiteral("idle too long");
    return lastRequestMs + idleLimitMs;
}

void BrokerConnection::checkDeadline() {
    QString reason;
    const qint64 due = deadline(&reason);
    const qint64 now = age.elapsed();
    if (now >= due) {
        if (context.log)
            context.log(QStringLiteral("session %1 %2; closed").arg(engine.session().id).arg(reason));
        end();
        return;
    }
    if (armedForMs < 0 || due < armedForMs) {
        armedForMs = due;
        timeLimit.start(int(qMin<qint64>(due - now, std::numeric_limits<int>::max())));
    }
}

void BrokerConnection::end() {
    readable.setEnabled(false);
    writable.setEnabled(false);
    timeLimit.stop();
    resume.stop();
    hold.stop();
    deleteLater();
}
