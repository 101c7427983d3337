// The physical limit the benchmarks measure against: plain loopback sockets that move the same
// bytes as the broker, without decoding, dispatch or state that grows between calls.
#pragma once

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace RawLoopback {

// The broker transport reads in blocks of this size; the raw side reads the same way.
inline constexpr std::size_t BlockSize = 32767;
inline constexpr char EndByte = '\x04';

// -1 when the connection could not be made.
inline int connectTo(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

inline bool sendAll(int fd, const QByteArray &bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Receives blocks into buffer until one ends with the end byte, as a client that knows nothing
// of the format beyond its terminator would. The number of bytes received; -1 when the
// connection failed or the buffer filled up first.
inline qsizetype receiveMessage(int fd, char *buffer, std::size_t capacity) {
    std::size_t received = 0;
    while (received < capacity) {
        const ssize_t n = ::recv(fd, buffer + received, std::min(BlockSize, capacity - received), 0);
        if (n <= 0)
            return -1;
        received += std::size_t(n);
        if (buffer[received - 1] == EndByte)
            return qsizetype(received);
    }
    return -1;
}

// True when the next message received is exactly the expected bytes.
inline bool receiveExactly(int fd, const QByteArray &expected, std::vector<char> &buffer) {
    const qsizetype n = receiveMessage(fd, buffer.data(), buffer.size());
    return n == expected.size() && std::memcmp(buffer.data(), expected.constData(), std::size_t(n)) == 0;
}

// Listens on 127.0.0.1 at a free port and answers each message, as soon as its end byte arrives,
// with canned bytes: `opened` for a command (the broker's connect request, which its transport
// must see accepted), for a call the answer named after its procedure in `named`, else `answer`.
// Without workers every connection has a thread of its own; with them, that many threads share
// the connections, each waiting on its own with epoll, as a server with a pool of workers does.
class CannedServer {
public:
    using Named = std::map<QByteArray, QByteArray>;
    CannedServer(const QByteArray &opened, const QByteArray &answer, Named named = {}, int workers = 0)
        : FOpened(opened), FAnswer(answer), FNamed(std::move(named)) {
        for (int i = 0; i < workers; ++i) {
            FPolls.push_back(::epoll_create1(EPOLL_CLOEXEC));
            FSessions.emplace_back([this, poll = FPolls.back()] { serveAll(poll); });
        }
        FListener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FListener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(FListener, 256);
        socklen_t length = sizeof address;
        ::getsockname(FListener, reinterpret_cast<sockaddr *>(&address), &length);
        port = ntohs(address.sin_port);
        FAcceptor = std::thread([this] { acceptAll(); });
    }
    ~CannedServer() {
        ::shutdown(FListener, SHUT_RDWR);
        ::close(FListener);
        FAcceptor.join();
        std::lock_guard lock(FMutex);
        FStopping = true;
        for (const int fd : FConnections)
            ::shutdown(fd, SHUT_RDWR);
        for (const int poll : FPolls) { // a worker waiting on no connection is woken by one that ends
            int pair[2];
            ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
            epoll_event event{EPOLLIN, {.fd = pair[0]}};
            ::epoll_ctl(poll, EPOLL_CTL_ADD, pair[0], &event);
            ::close(pair[1]);
            FConnections.push_back(pair[0]);
        }
        for (std::thread &t : FSessions)
            t.join();
        for (const int fd : FConnections)
            ::close(fd);
        for (const int poll : FPolls)
            ::close(poll);
    }
    CannedServer(const CannedServer &) = delete;
    CannedServer &operator=(const CannedServer &) = delete;

    quint16 port = 0;

private:
    void acceptAll() {
        while (true) {
            const int fd = ::accept(FListener, nullptr, nullptr);
            if (fd < 0)
                return;
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            std::lock_guard lock(FMutex);
            FConnections.push_back(fd);
            if (FPolls.empty()) {
                FSessions.emplace_back([this, fd] {
                    Peer peer;
                    while (answered(fd, peer)) {
                    }
                });
            } else {
                epoll_event event{EPOLLIN, {.fd = fd}};
                ::epoll_ctl(FPolls[FConnections.size() % FPolls.size()], EPOLL_CTL_ADD, fd, &event);
            }
        }
    }

    // Where a connection is in its message, and what the message is answered with.
    struct Peer {
        bool atStart = true;
        const QByteArray *reply = nullptr;
    };

    // Receives one block and answers a message it ends; false when the connection is over.
    bool answered(int fd, Peer &peer) {
        char block[BlockSize];
        const ssize_t n = ::recv(fd, block, sizeof block, 0);
        if (n <= 0)
            return false;
        if (peer.atStart) {
            const bool command = n > 7 && block[6] == '0'; // "[RLQ]10304" against "[RLQ]11302"
            peer.reply = command ? &FOpened : answerTo(block, std::size_t(n));
        }
        peer.atStart = block[std::size_t(n) - 1] == EndByte;
        return !peer.atStart || sendAll(fd, *peer.reply);
    }

    void serveAll(int poll) {
        std::map<int, Peer> peers;
        epoll_event ready[64];
        while (true) {
            const int count = ::epoll_wait(poll, ready, 64, -1);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return;
            for (int i = 0; i < count; ++i) {
                const int fd = ready[i].data.fd;
                if (!answered(fd, peers[fd])) {
                    ::epoll_ctl(poll, EPOLL_CTL_DEL, fd, nullptr);
                    peers.erase(fd);
                    if (FStopping && peers.empty())
                        return;
                }
            }
        }
    }

    // A call's procedure name follows its version, each packed behind a length byte, in the
    // first block of the call.
    const QByteArray *answerTo(const char *call, std::size_t size) const {
        if (FNamed.empty() || size < 12)
            return &FAnswer;
        const std::size_t nameAt = 12 + std::size_t(uchar(call[10]));
        if (nameAt > size || nameAt + std::size_t(uchar(call[nameAt - 1])) > size)
            return &FAnswer;
        const auto named = FNamed.find(QByteArray(call + nameAt, qsizetype(uchar(call[nameAt - 1]))));
        return named == FNamed.end() ? &FAnswer : &named->second;
    }

    const QByteArray FOpened, FAnswer;
    const Named FNamed;
    int FListener = -1;
    std::thread FAcceptor;
    std::mutex FMutex;
    std::vector<int> FConnections;
    std::vector<std::thread> FSessions;
    std::vector<int> FPolls;
    std::atomic<bool> FStopping = false;
};

} // namespace RawLoopback
