// Blocking TCP client sockets for the broker transport, in plain C++: POSIX sockets
// (SocketsPosix.cpp) or Windows Sockets 2 (SocketsWindows.cpp), chosen by the build. Failures leave
// an error code in LastError() in the broker's table codes (10054 for a reset connection and so on),
// so the transport reports the same numbers on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Sockets {

#ifdef _WIN32
using Handle = std::uintptr_t; // SOCKET
inline constexpr Handle InvalidHandle = ~Handle(0);
#else
using Handle = int;
inline constexpr Handle InvalidHandle = -1;
#endif

// The code of the last failed call on this thread, 0 when none.
int LastError();
void SetLastError(int code);
#ifndef _WIN32
// The table code of a POSIX error number, and of a name lookup failure. Windows' own numbers are
// the table's.
int CodeOfErrno(int error);
int CodeOfLookupError(int lookupError, int error);
#endif

// Library set-up and release: WSAStartup on Windows, nothing to do on POSIX.
bool Startup();
bool Cleanup();

// Looks a name up (canonical name, all addresses, any family) and gives the canonical name of
// the first result.
bool LookUp(const std::string &name, std::string &canonicalName);

// An IPv6 TCP socket; with the IPv6-only option off it reaches IPv4 servers too.
Handle CreateDualStack();
bool SetIPv6OnlyOff(Handle socket);

struct Endpoints {
    std::string local; // AddressText of the local and remote socket addresses
    std::string remote;
};
// Tries each address of the name in turn within timeoutMs altogether.
bool ConnectByName(Handle socket, const std::string &name, const std::string &port, int timeoutMs,
                   Endpoints &endpoints);

// Dotted decimal for IPv4 and IPv4-mapped addresses; otherwise eight groups of four upper-case
// hexadecimal digits, without zero compression.
std::string AddressText(const void *socketAddress);

// The canonical name of the local address; the host name when that is only an address (it
// holds ":").
bool WorkstationName(const std::string &localAddress, std::string &name);
std::string HostName();

// Sends the whole buffer, waiting at most timeoutMs (negative: no limit). On failure false, with
// LastError() 10060 when the wait ran out.
bool SendAll(Handle socket, const char *data, std::size_t size, int timeoutMs);
// How long each later Receive on the socket may wait for data: timeoutMs (negative: no limit).
bool SetReceiveWait(Handle socket, int timeoutMs);
// Receives up to size bytes, waiting as SetReceiveWait last said, or not at all when wait is
// false. 0 at the end of the connection; on failure -1, with LastError() 10060 when there was
// nothing to receive in time.
long Receive(Handle socket, char *buffer, std::size_t size, bool wait = true);

// Linger on with 0 seconds: closing drops the connection at once instead of lingering.
bool SetLingerZero(Handle socket);
bool Close(Handle socket);

} // namespace Sockets
