/*
 * Gives callers blocking TCP with time limits. A socket is created, opened to IPv4 and then
 * connected; connecting makes it non-blocking so that all tries can share one deadline, and makes
 * it blocking again before returning, because receiving relies on the socket's own time-out.
 * Sending asks for no waiting on each call and polls only when the buffer is full. Failures are
 * translated into the broker's codes and kept as the thread's last error.
 */
#include "SocketsInternal.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace Sockets {

namespace {

using Internal::Deadline;
using Internal::fail;

// Has to follow the failed call directly, as a later library call may change errno.
bool failErrno() {
    return fail(CodeOfErrno(errno));
}

// Waits for the socket to become ready; false with 10060 when the time ran out.
bool waitFor(Handle socket, short events, const Deadline &deadline) {
    for (;;) {
        pollfd p{socket, events, 0};
        // The time left is worked out anew in each round, so a signal that interrupts the wait
        // does not lengthen it. Without a limit it is -1, which poll takes as waiting for as long
        // as it needs.
        const int n = poll(&p, 1, deadline.remaining());
        if (n > 0)
            return true;
        if (n == 0)
            return fail(10060);
        if (errno != EINTR)
            return failErrno();
    }
}

bool setBlocking(Handle socket, bool blocking) {
    // The present flags are read first, so that only the blocking flag changes and the others are
    // kept.
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0)
        return failErrno();
    if (fcntl(socket, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) < 0)
        return failErrno();
    return true;
}

bool connectOne(Handle socket, const addrinfo *ai, const Deadline &deadline) {
    if (connect(socket, ai->ai_addr, ai->ai_addrlen) == 0)
        return true;
    // On a non-blocking socket this is the usual answer: the connection is under way and its
    // outcome comes later.
    if (errno != EINPROGRESS)
        return failErrno();
    if (!waitFor(socket, POLLOUT, deadline))
        return false;
    int error = 0;
    socklen_t length = sizeof error;
    // A socket that has become ready only shows that the attempt is over. Whether it succeeded is
    // read here: the call itself works, and error holds the outcome, for example ECONNREFUSED,
    // which becomes 10061.
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) < 0)
        return failErrno();
    return error == 0 || fail(CodeOfErrno(error));
}

} // namespace

// Platform error numbers onto the broker's table. Numbers without a counterpart there keep their
// own value, which the transport shows as a number.
int CodeOfErrno(int error) {
    switch (error) {
    case 0:
        return 0;
    case EINTR:
        return 10004;
    case EBADF:
        return 10009;
    case EACCES:
        return 10013;
    case EFAULT:
        return 10014;
    case EINVAL:
        return 10022;
    case EMFILE:
        return 10024;
    // Linux gives EAGAIN the same number. SendAll and Receive deal with it before translating
    // errno, by waiting or by reporting 10060.
    case EWOULDBLOCK:
        return 10035;
    case EINPROGRESS:
        return 10036;
    case EALREADY:
        return 10037;
    case ENOTSOCK:
        return 10038;
    case EDESTADDRREQ:
        return 10039;
    case EMSGSIZE:
        return 10040;
    case EPROTOTYPE:
        return 10041;
    case ENOPROTOOPT:
        return 10042;
    case EPROTONOSUPPORT:
        return 10043;
    case ESOCKTNOSUPPORT:
        return 10044;
    case EOPNOTSUPP:
        return 10045;
    case EPFNOSUPPORT:
        return 10046;
    case EAFNOSUPPORT:
        return 10047;
    case EADDRINUSE:
        return 10048;
    case EADDRNOTAVAIL:
        return 10049;
    case ENETDOWN:
        return 10050;
    case ENETUNREACH:
        return 10051;
    case ENETRESET:
        return 10052;
    case ECONNABORTED:
        return 10053;
    case ECONNRESET:
        return 10054;
    case ENOBUFS:
        return 10055;
    case EISCONN:
        return 10056;
    case ENOTCONN:
        return 10057;
    case ESHUTDOWN:
        return 10058;
    case EPIPE:
        return 10058; // sending after the peer closed: Windows reports a shut-down socket
    case ETOOMANYREFS:
        return 10059;
    case ETIMEDOUT:
        return 10060;
    case ECONNREFUSED:
        return 10061;
    case ELOOP:
        return 10062;
    case ENAMETOOLONG:
        return 10063;
    case EHOSTDOWN:
        return 10064;
    case EHOSTUNREACH:
        return 10065;
    case ENOTEMPTY:
        return 10066;
    case EUSERS:
        return 10068;
    case EDQUOT:
        return 10069;
    case ESTALE:
        return 10070;
    case EREMOTE:
        return 10071;
    default:
        return error;
    }
}

int CodeOfLookupError(int lookupError, int error) {
    switch (lookupError) {
    case 0:
        return 0;
    case EAI_NONAME:
        return 11001;
    case EAI_AGAIN:
        return 11002;
    case EAI_FAIL:
        return 11003;
#ifdef EAI_NODATA
    case EAI_NODATA:
        return 11004;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
        return 11004;
#endif
    case EAI_FAMILY:
        return 10047;
    case EAI_SOCKTYPE:
        return 10044;
    case EAI_SERVICE:
        return 10109;
    case EAI_MEMORY:
        return 10055;
    case EAI_BADFLAGS:
        return 10022;
    // Only in this case does the lookup leave its cause in errno; the other cases do not use the
    // second argument.
    case EAI_SYSTEM:
        return CodeOfErrno(error);
    // Lookup results have a numbering of their own, so an unknown one is not passed on as it is,
    // unlike in CodeOfErrno.
    default:
        return 11003;
    }
}

bool Startup() {
    return true;
}

bool Cleanup() {
    return true;
}

bool LookUp(const std::string &name, std::string &canonicalName) {
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME | AI_ALL;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo *result = nullptr;
    const int rc = getaddrinfo(name.c_str(), nullptr, &hints, &result);
    if (rc != 0)
        return fail(CodeOfLookupError(rc, errno));
    // Only the first result carries the canonical name. It has to be copied before the list is
    // freed.
    canonicalName = result->ai_canonname ? result->ai_canonname : name;
    freeaddrinfo(result);
    return true;
}

Handle CreateDualStack() {
    // Close-on-exec keeps programs started from this process from inheriting the connection.
    const Handle s = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s < 0)
        failErrno();
    return s < 0 ? InvalidHandle : s;
}

bool SetIPv6OnlyOff(Handle socket) {
    const int off = 0;
    // failErrno() returns false, so the expression stores the code and gives the result in one
    // step.
    return setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off) == 0 || failErrno();
}

bool ConnectByName(Handle socket, const std::string &name, const std::string &port, int timeoutMs,
                   Endpoints &endpoints) {
    addrinfo hints{};
    // The socket is an IPv6 one, so IPv4 addresses are asked for in mapped form, and AI_ALL
    // includes them even when the name has IPv6 addresses as well. The IPv6-only option must be
    // off for them to be reached.
    hints.ai_flags = AI_V4MAPPED | AI_ALL;
    hints.ai_family = AF_INET6;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo *result = nullptr;
    const int rc = getaddrinfo(name.c_str(), port.c_str(), &hints, &result);
    if (rc != 0)
        return fail(CodeOfLookupError(rc, errno));
    const Deadline deadline(timeoutMs);
    // A blocking connect would not heed the deadline, so the tries are made without blocking.
    bool connected = setBlocking(socket, false);
    if (connected) {
        connected = false;
        // Addresses are tried in the lookup's order until one connects or the time is used up.
        // Without a limit the remainder is -1, not 0, so the loop goes on to the end of the list.
        for (const addrinfo *ai = result; ai && !connected && deadline.remaining() != 0; ai = ai->ai_next)
            connected = connectOne(socket, ai, deadline);
        // On a socket left non-blocking, Receive would report 10060 at once whenever no data had
        // arrived yet, so failing to switch back counts as a failed connection.
        if (!setBlocking(socket, true))
            connected = false;
    }
    freeaddrinfo(result);
    if (!connected)
        return false;
    sockaddr_storage local{}, remote{};
    socklen_t localLength = sizeof local, remoteLength = sizeof remote;
    if (getsockname(socket, reinterpret_cast<sockaddr *>(&local), &localLength) < 0 ||
        getpeername(socket, reinterpret_cast<sockaddr *>(&remote), &remoteLength) < 0)
        return failErrno();
    endpoints.local = AddressText(&local);
    endpoints.remote = AddressText(&remote);
    return true;
}

// A call's bytes almost always fit the socket's buffer, so the send is tried first and waited
// for only when the buffer is full.
bool SendAll(Handle socket, const char *data, std::size_t size, int timeoutMs) {
    // The limit covers the whole buffer, not each block sent.
    const Deadline deadline(timeoutMs);
    while (size > 0) {
        // Without MSG_NOSIGNAL, sending after the peer has closed would raise SIGPIPE, which by
        // default ends the process; with it the call fails with EPIPE, reported as 10058.
        const ssize_t n = send(socket, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                return failErrno();
            if (!waitFor(socket, POLLOUT, deadline))
                return false;
            continue;
        }
        // The socket may take only a part. If 3000 of 5000 bytes went out, the next round starts
        // at byte 3000 with 2000 left.
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// The wait is the socket's own receive time-out rather than a poll before every receive: one
// call that sleeps instead of two. It is set once for a whole answer, not before every block.
bool SetReceiveWait(Handle socket, int timeoutMs) {
    // 2500 ms become 2 s and 500000 µs. A time-out of all zeros means no limit, which is right for
    // a negative value; 0 ms is therefore set as 1 µs, the shortest wait there is.
    const timeval wait{timeoutMs > 0 ? timeoutMs / 1000 : 0, timeoutMs > 0    ? (timeoutMs % 1000) * 1000
                                                             : timeoutMs == 0 ? 1
                                                                              : 0};
    return setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) == 0 || failErrno();
}

long Receive(Handle socket, char *buffer, std::size_t size, bool wait) {
    for (;;) {
        // MSG_DONTWAIT holds for this call alone and leaves the socket's time-out as it was set.
        const ssize_t n = recv(socket, buffer, size, wait ? 0 : MSG_DONTWAIT);
        if (n >= 0)
            return long(n);
        if (errno == EAGAIN) { // the time-out ran out
            fail(10060);
            return -1;
        }
        // A receive interrupted by a signal has taken no data, so it is simply tried again.
        if (errno != EINTR) {
            failErrno();
            return -1;
        }
    }
}

bool SetLingerZero(Handle socket) {
    // The first value switches lingering on and the second is its seconds. Data not yet sent is
    // discarded at the close, so this suits only a connection being given up.
    const linger l{1, 0};
    return setsockopt(socket, SOL_SOCKET, SO_LINGER, &l, sizeof l) == 0 || failErrno();
}

bool Close(Handle socket) {
    return close(socket) == 0 || failErrno();
}

} // namespace Sockets
