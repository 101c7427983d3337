/*
 * Keeps the error code that socket calls leave for their caller, and turns raw socket addresses
 * into text and workstation names. The name lookup comes from the platform's half, which stores
 * its failures in the same place.
 */
#include "SocketsInternal.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Sockets {

namespace {

// One per thread, so that a failure on one thread does not overwrite the code another is about to
// read.
thread_local int lastError = 0;

} // namespace

bool Internal::fail(int code) {
    lastError = code;
    return false;
}

int LastError() {
    return lastError;
}

void SetLastError(int code) {
    lastError = code;
}

std::string AddressText(const void *socketAddress) {
    const auto *sa = static_cast<const sockaddr *>(socketAddress);
    if (sa->sa_family == AF_INET) {
        const auto *b =
            reinterpret_cast<const unsigned char *>(&reinterpret_cast<const sockaddr_in *>(sa)->sin_addr);
        // Room for four numbers of three digits, three dots and the terminator: 12 + 3 + 1 = 16.
        char text[16] = {};
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
        return text;
    }
    if (sa->sa_family != AF_INET6)
        return {};
    const unsigned char *b = reinterpret_cast<const sockaddr_in6 *>(sa)->sin6_addr.s6_addr;
    char text[64] = {};
    std::snprintf(text, sizeof text,
                  "%02X%02X:%02X%02X:%02X%02X:%02X%02X:%02X%02X:%02X%02X:%02X%02X:%02X%02X", b[0], b[1], b[2],
                  b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    const std::string full = text;
    // This prefix marks an IPv4 address carried in an IPv6 one; its four bytes are the last, 12 to
    // 15.
    if (full.rfind("0000:0000:0000:0000:0000:FFFF", 0) == 0) {
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[12], b[13], b[14], b[15]);
        return text;
    }
    return full;
}

bool WorkstationName(const std::string &localAddress, std::string &name) {
    if (!LookUp(localAddress, name))
        return false;
    if (name.find(':') != std::string::npos)
        name = HostName();
    return true;
}

std::string HostName() {
    char name[256] = {};
    // The last byte is held back and stays zero, so the name is terminated even if it was cut off.
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

} // namespace Sockets
