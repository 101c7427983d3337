// What the two halves of the socket layer share: the socket address types of the platform, the
// thread's last error and the wait limit of one call.
#pragma once

#include "Sockets.h"

#include <chrono>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace Sockets::Internal {

// Stores the table code as the thread's last error; false, for "return fail(...)".
bool fail(int code);

// Milliseconds left of a wait that began at construction; a negative budget means no limit.
class Deadline {
public:
    explicit Deadline(int timeoutMs) : FTimeoutMs(timeoutMs), FStart(std::chrono::steady_clock::now()) {}
    int remaining() const {
        if (FTimeoutMs < 0)
            return -1;
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - FStart)
                .count();
        return spent >= FTimeoutMs ? 0 : int(FTimeoutMs - spent);
    }

private:
    int FTimeoutMs;
    std::chrono::steady_clock::time_point FStart;
};

} // namespace Sockets::Internal
