#include "SocketsInternal.h"

#include <cstring>

// Windows Sockets report the table's own numbers (WSAECONNREFUSED is 10061, WSAHOST_NOT_FOUND 11001),
// so a failure is stored as WSAGetLastError() gives it. The socket stays non-blocking once connected:
// every wait is a select() for the time left, because a receive that timed out through SO_RCVTIMEO
// leaves a Windows socket in an undefined state, and the transport reads on after a time-out.

namespace Sockets {

namespace {

using Internal::Deadline;
using Internal::fail;

bool failWsa() {
    return fail(WSAGetLastError());
}

// select() waits for one socket; false with 10060 when the time ran out. A failed connect shows in
// the exception set, not the write set.
bool waitFor(Handle socket, bool forWriting, const Deadline &deadline) {
    const SOCKET s = socket;
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(s, &ready);
    FD_SET(s, &failed);
    const int remaining = deadline.remaining();
    timeval wait{remaining / 1000, (remaining % 1000) * 1000};
    const int n = select(0, forWriting ? nullptr : &ready, forWriting ? &ready : nullptr, &failed,
                         remaining < 0 ? nullptr : &wait);
    if (n > 0)
        return true;
    return n == 0 ? fail(10060) : failWsa();
}

bool setBlocking(Handle socket, bool blocking) {
    u_long nonBlocking = blocking ? 0 : 1;
    return ioctlsocket(socket, FIONBIO, &nonBlocking) == 0 || failWsa();
}

// An IPv4 result as the IPv4-mapped IPv6 address the dual-stack socket connects to.
sockaddr_in6 mappedAddress(const addrinfo *ai) {
    sockaddr_in6 mapped{};
    mapped.sin6_family = AF_INET6;
    if (ai->ai_family == AF_INET6) {
        std::memcpy(&mapped, ai->ai_addr, sizeof mapped);
        return mapped;
    }
    const auto *v4 = reinterpret_cast<const sockaddr_in *>(ai->ai_addr);
    mapped.sin6_port = v4->sin_port;
    mapped.sin6_addr.s6_addr[10] = 0xFF;
    mapped.sin6_addr.s6_addr[11] = 0xFF;
    std::memcpy(&mapped.sin6_addr.s6_addr[12], &v4->sin_addr, 4);
    return mapped;
}

bool connectOne(Handle socket, const addrinfo *ai, const Deadline &deadline) {
    const sockaddr_in6 address = mappedAddress(ai);
    if (connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return true;
    if (WSAGetLastError() != WSAEWOULDBLOCK)
        return failWsa();
    if (!waitFor(socket, true, deadline))
        return false;
    int error = 0;
    int length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&error), &length) != 0)
        return failWsa();
    return error == 0 || fail(error);
}

// getaddrinfo gives its error as its result; the lookups ask with any family and map IPv4 results
// themselves instead of relying on AI_V4MAPPED.
bool lookUp(const std::string &name, const char *port, int flags, addrinfo *&result) {
    addrinfo hints{};
    hints.ai_flags = flags;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    const int rc = getaddrinfo(name.c_str(), port, &hints, &result);
    return rc == 0 || fail(rc);
}

} // namespace

// The library is started once for the process and stays up until it ends: the transport starts it
// at every connect and releases it at every disconnect, and the tool reconnects.
bool Startup() {
    static const int started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data);
    }();
    return started == 0 || fail(started);
}

bool Cleanup() {
    return true;
}

bool LookUp(const std::string &name, std::string &canonicalName) {
    addrinfo *result = nullptr;
    if (!lookUp(name, nullptr, AI_CANONNAME | AI_ALL, result))
        return false;
    canonicalName = result->ai_canonname ? result->ai_canonname : name;
    freeaddrinfo(result);
    return true;
}

Handle CreateDualStack() {
    const SOCKET s = WSASocketW(AF_INET6, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) {
        failWsa();
        return InvalidHandle;
    }
    return s;
}

bool SetIPv6OnlyOff(Handle socket) {
    const DWORD off = 0;
    return setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char *>(&off), sizeof off) ==
               0 ||
           failWsa();
}

bool ConnectByName(Handle socket, const std::string &name, const std::string &port, int timeoutMs,
                   Endpoints &endpoints) {
    addrinfo *result = nullptr;
    if (!lookUp(name, port.c_str(), AI_ALL, result))
        return false;
    const Deadline deadline(timeoutMs);
    bool connected = setBlocking(socket, false);
    if (connected) {
        connected = false;
        for (const addrinfo *ai = result; ai && !connected && deadline.remaining() != 0; ai = ai->ai_next)
            if (ai->ai_family == AF_INET || ai->ai_family == AF_INET6)
                connected = connectOne(socket, ai, deadline);
    }
    freeaddrinfo(result);
    if (!connected)
        return false;
    sockaddr_storage local{}, remote{};
    int localLength = sizeof local, remoteLength = sizeof remote;
    if (getsockname(socket, reinterpret_cast<sockaddr *>(&local), &localLength) != 0 ||
        getpeername(socket, reinterpret_cast<sockaddr *>(&remote), &remoteLength) != 0)
        return failWsa();
    endpoints.local = AddressText(&local);
    endpoints.remote = AddressText(&remote);
    return true;
}

bool SendAll(Handle socket, const char *data, std::size_t size, int timeoutMs) {
    const Deadline deadline(timeoutMs);
    while (size > 0) {
        const int chunk = size > 0x40000000 ? 0x40000000 : int(size);
        const int n = send(socket, data, chunk, 0);
        if (n == SOCKET_ERROR) {
            if (WSAGetLastError() != WSAEWOULDBLOCK)
                return failWsa();
            if (!waitFor(socket, true, deadline))
                return false;
            continue;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// The socket is non-blocking, so its receive time-out never makes recv() wait: the option only
// keeps, with the socket itself, the wait that Receive() then spends in select(). 0 there means no
// limit, as it does to Windows.
bool SetReceiveWait(Handle socket, int timeoutMs) {
    const DWORD wait = timeoutMs > 0 ? DWORD(timeoutMs) : timeoutMs == 0 ? 1 : 0;
    return setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char *>(&wait), sizeof wait) ==
               0 ||
           failWsa();
}

long Receive(Handle socket, char *buffer, std::size_t size, bool wait) {
    DWORD waitMs = 1;
    int length = sizeof waitMs;
    if (wait &&
        getsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char *>(&waitMs), &length) != 0) {
        failWsa();
        return -1;
    }
    const Deadline deadline(!wait ? 0 : waitMs == 0 ? -1 : int(waitMs));
    const int chunk = size > 0x40000000 ? 0x40000000 : int(size);
    for (;;) {
        const int n = recv(socket, buffer, chunk, 0);
        if (n >= 0)
            return long(n);
        if (WSAGetLastError() != WSAEWOULDBLOCK) {
            failWsa();
            return -1;
        }
        if (deadline.remaining() == 0) {
            fail(10060);
            return -1;
        }
        if (!waitFor(socket, false, deadline))
            return -1;
    }
}

bool SetLingerZero(Handle socket) {
    const linger l{1, 0};
    return setsockopt(socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&l), sizeof l) == 0 ||
           failWsa();
}

bool Close(Handle socket) {
    return closesocket(socket) == 0 || failWsa();
}

} // namespace Sockets
