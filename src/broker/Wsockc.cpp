/*
 * Runs the client's side of a broker session: opens a socket, shakes hands, exchanges requests for
 * answers and says goodbye. A call goes from tCall or tCallLines through BuildPar to exchange,
 * which sends the message and feeds received blocks to the decoder FAnswer until the answer is
 * complete. Failures become an EBrokerError thrown by NetError. A time-out also sets xFlush, so
 * that the next exchange first drains the late answer. The decoder, the block buffer and the
 * call's clock (SendTime, CallTimeLimit, Waiting) are members without a lock, so an object can
 * carry one call at a time.
 */
#include "Wsockc.h"

#include "Clock.h"
#include "Hourglass.h"
#include "Sockets.h"
#include "WireCodec.h"

#include <QHash>

#include <optional>
#include <thread>

namespace {

// The most one receive takes. A longer answer comes in several: 100000 bytes need at least four,
// as three bring no more than 98301.
constexpr qsizetype BlockSize = 32767;

// Built on the first lookup and kept from then on, so the reference stays valid until the program
// ends.
const QHash<int, QString> &mnemonics() {
    static const QHash<int, QString> table = {
        {10004, "WSAEINTR - Interrupted function call."},
        {10009, "WSAEBADF - File handle is not valid."},
        {10013, "WXAEACCES - Permission denied."},
        {10014, "WSAEFAULT - Bad address."},
        {10022, "WSAEINVAL - Invalid argument."},
        {10024, "WSAEMFILE - Too many open files."},
        {10035, "WSAEWOULDBLOCK - Resource temporarily unavailable."},
        {10036, "WSAEINPROGRESS - Operation now in progress."},
        {10037, "WSAEALREADY - Operation already in progress."},
        {10038, "WSAENOTSOCK - Socket operation on nonsocket."},
        {10039, "WSAEDESTADDRREQ - Destination address required."},
        {10040, "WSAEMSGSIZE - Message too long."},
        {10041, "WSAEPROTOTYPE - Protocol wrong type for socket."},
        {10042, "WSAENOPROTOOPT - Bad protocol option."},
        {10043, "WSAEPROTONOSUPPORT - Protocol not supported."},
        {10044, "WSAESOCKTNOSUPPORT - Socket type not supported."},
        {10045, "WSAEOPNOTSUPP - Operation not supported."},
        {10046, "WSAEPFNOSUPPORT - Protocol family not supported."},
        {10047, "WSAEAFNOSUPPORT - Address family not supported by protocol family."},
        {10048, "WSAEADDRINUSE - Address already in use."},
        {10049, "WSAEADDRNOTAVAIL - Cannot assign requested address."},
        {10050, "WSAENETDOWN - Network is down."},
        {10051, "WSAENETUNREACH - Network is unreachable."},
        {10052, "WSAENETRESET - Network dropped connection on reset."},
        {10053, "WSAECONNABORTED - Software caused connection abort."},
        {10054, "WSAECONNRESET - Connection reset by peer."},
        {10055, "WSAENOBUFS - No buffer space available."},
        {10056, "WSAEISCONN - Socket is already connected."},
        {10057, "WSAENOTCONN - Socket is not connected."},
        {10058, "WSAESHUTDOWN - Cannot send after socket shutdown."},
        {10059, "WSAETOOMANYREFS - Too many references."},
        {10060, "WSAETIMEDOUT - Connection timed out."},
        {10061, "WSAECONNREFUSED - Connection refused."},
        {10062, "WSAELOOP - Cannot translate name."},
        {10063, "WSAENAMETOOLONG - Name too long."},
        {10064, "WSAEHOSTDOWN - Host is down."},
        {10065, "WSAEHOSTUNREACH - No route to host."},
        {10066, "WSAENOTEMPTY - Directory not empty."},
        {10067, "WSAEPROCLIM - Too many processes."},
        {10068, "WSAEUSERS - User quota exceeded."},
        {10069, "WSAEDQUOT - Disk quota exceeded."},
        {10070, "WSAESTALE - Stale file handle reference."},
        {10071, "WSAEREMOTE - Item is remote."},
        {10091, "WSASYSNOTREADY - Network subsystem is unavailable."},
        {10092, "WSAVERNOTSUPPORTED - Winsock.dll version out of range."},
        {10093, "WSANOTINITIALISED - Successful WSAStartup not yet performed."},
        {10109, "WSATYPE_NOT_FOUND - Class type not found."},
        {11001, "WSAHOST_NOT_FOUND - Host not found."},
        {11002, "WSATRY_AGAIN - Nonauthoritative host not found."},
        {11003, "WSANO_RECOVERY - This is a nonrecoverable error."},
        {11004, "WSANO_DATA - Valid name, no data record of requested type."},
        {20001, "Insufficient Heap"},
        {20002, "M Error - Use ^JVER"},
        {20004, "Sign-on was not completed."},
        {20005, "BrokerConnections list could not be created"},
        {20006, "RpcVersion cannot be empty.\rDefault is 0 (zero)."},
        {20007, "Could not log on using STS token."},
        {20008, "Server unable to read input data correctly."},
        {20100, "System was out of memory, executable file was corrupt, or relocations were invalid."},
        {20102, "File was not found."},
        {20103, "Path was not found."},
        {20105,
         "Attempt was made to dynamically link to a task, or there was a sharing or network-protection "
         "error."},
        {20106, "Library required separate data segments for each task."},
        {20108, "There was insufficient memory to start the application."},
        {20110, "Windows version was incorrect."},
        {20111,
         "Executable file was invalid. Either it was not a Windows application or there was an error in "
         "the .EXE image."},
        {20112, "Application was designed for a different operating system."},
        {20201, "Remote procedure not registered to application."},
    };
    return table;
}

QString addressText(const std::string &text) {
    return QString::fromStdString(text);
}

} // namespace

QString BrokerMnemonic(int code) {
    if (code == 0)
        return QStringLiteral("No error code returned");
    // A code that is not in the table is shown as its number, so 12345 gives "12345" and the error
    // text is not left blank.
    return mnemonics().value(code, QString::number(code));
}

// Does not return: callers rely on the throw and go on as if the failed step had succeeded. Code 0
// means the code is still to be found, either as a time-out of the running call or as the last
// socket error.
void TRLQWinsock::NetError(const QString &action, int code) {
    if (code == 0) {
        // A failure after the call's limit has passed counts as a time-out whatever the socket
        // reported. Outside a call Waiting is false, so an old SendTime cannot turn a lookup or
        // connect error into one.
        const bool pastLimit = Waiting && CallTimeLimit > 0 &&
                               Clock::steadyMilliseconds() > SendTime + qint64(CallTimeLimit) * 1000;
        code = pastLimit ? 10060 : Sockets::LastError();
    }
    // After these two codes the server may still send its answer. The flag makes the next exchange
    // read it away before sending.
    if (code == 10004 || code == 10060)
        xFlush = true;
    const QString mnemonic = BrokerMnemonic(code);
    throw EBrokerError(QStringLiteral("Error encountered.\r\nFunction was: ") + action +
                           QStringLiteral("\r\nError was: ") + mnemonic,
                       action, code, mnemonic);
}

// Waiting longer than the call's time limit is reported as a time-out instead of freezing the
// program on a server that stalls in the middle of an answer.
int TRLQWinsock::waitBudgetMs() const {
    // -1 stands for no limit and 0 for time used up, so callers must keep the two apart.
    if (CallTimeLimit <= 0)
        return -1;
    // The extra millisecond keeps this in step with NetError, which asks for strictly more than
    // the limit. Sent at 1000 with a limit of 2 seconds, the deadline is 3001: at 3000 one
    // millisecond is left, at 3001 none, and NetError then sees 3001 > 3000 and reports a
    // time-out.
    const qint64 deadline = SendTime + qint64(CallTimeLimit) * 1000 + 1;
    return int(qBound(qint64(0), deadline - Clock::steadyMilliseconds(), qint64(INT_MAX)));
}

int TRLQWinsock::NetworkConnect(bool debugMode, const QString &server, int timeLimit, int listenerPort) {
    xFlush = false;
    IsConnected = false;
    CallTimeLimit = timeLimit;
    int hSocket = 0;
    // NetStart returns non-zero only when the connect was answered with "(connection lost)". That
    // is the one failure reported by returning 0; the others leave as exceptions, with IsConnected
    // still false.
    if (NetStart(debugMode, server, listenerPort, hSocket) != 0)
        return 0;
    IsConnected = true;
    return hSocket;
}

int TRLQWinsock::NetStart(bool debugMode, const QString &server, int listenerPort, int &hSocket) {
    Q_UNUSED(debugMode); // debugging is the server's business now
    THourglass hourglass;
    IPprotocol = 0;
    FWaitSocket = -1; // a new socket may have the number of a closed one
    if (!Sockets::Startup())
        NetError(QStringLiteral("WSAStartup"), 0);
    Waiting = false;
    std::string name;
    if (!Sockets::LookUp(server.toStdString(), name))
        NetError(QStringLiteral("getaddrinfo (Server)"), 0);
    const Sockets::Handle s = Sockets::CreateDualStack();
    if (s == Sockets::InvalidHandle)
        NetError(QStringLiteral("socket"), 0);
    // A session that never opened must not leave its socket behind: nobody else knows it.
    try {
        if (!Sockets::SetIPv6OnlyOff(s))
            NetError(QStringLiteral("setsocketopt (Local)"), 0);
        Sockets::Endpoints endpoints;
        if (!Sockets::ConnectByName(s, name, std::to_string(listenerPort), 5000, endpoints))
            NetError(QStringLiteral("WSAConnectByName"), 0);
        // A textual IPv6 address contains colons and a dotted IPv4 address has none, so one colon
        // decides.
        IPprotocol = endpoints.remote.find(':') != std::string::npos ? 6 : 4;
        std::string workstation;
        if (!Sockets::WorkstationName(endpoints.local, workstation))
            NetError(QStringLiteral("getaddrinfo (Client)"), 0);
        // The handshake runs under 30 seconds whatever limit the caller gave. The value stays in
        // force until the next call sets its own.
        CallTimeLimit = 30;
        const QString answer = NetCall(
            s, Wire::encodeConnect(addressText(endpoints.local), QString::fromStdString(workstation)));
        if (answer == QLatin1String("accept")) {
            hSocket = s;
            return 0;
        }
        // This answer is a text compared like "accept", not a socket error. The socket is closed
        // here because the return bypasses the catch block below.
        if (answer == QLatin1String("(connection lost)")) {
            if (!Sockets::SetLingerZero(s))
                NetError(QStringLiteral("setsockopt (connect)"), 0);
            Sockets::Close(s);
            Sockets::Cleanup();
            return 10002;
        }
        // Any other answer refuses the session. NetError throws, so the function does not run off
        // its end, and the catch block closes the socket.
        NetError(QStringLiteral("NetCall"), 20002);
    } catch (...) {
        Sockets::Close(s);
        throw;
    }
}

// Turns the caller's parameters into wire parameters in slot order. A broken packing limit
// surfaces here as a PackError, before exchange has touched the socket.
QByteArray TRLQWinsock::BuildPar(const QString &api, TParams &params, const QString &rpcVersion) {
    QList<Wire::Param> wire;
    for (int i = 0; i < params.Count(); ++i) {
        // Skipped slots leave no gap on the wire: with slots 0 and 2 set and 1 undefined, the
        // server gets two parameters and slot 2 arrives as the second.
        if (!params.Slot(i) || params.Slot(i)->PType == TParamType::undefined)
            continue;
        TParamRecord &record = params[i];
        // The type is carried over by number, so TParamType must number its kinds as ParamKind
        // does. A reordering of either would send the wrong kind without any error.
        Wire::Param p{Wire::ParamKind(int(record.PType)), record.Value, {}};
        if (record.PType == TParamType::list || record.PType == TParamType::global) {
            // Order gives the subscript after the one passed in, starting from the empty one, and
            // an empty result ends the walk.
            for (QString s = record.Mult.Order({}, 1); !s.isEmpty(); s = record.Mult.Order(s, 1)) {
                QString value = record.Mult[s];
                if (value.isEmpty()) {
                    value = Wire::EmptyEntryValue;
                    // The placeholder is written back as well, so after the call the caller's own
                    // list holds it where the value was empty.
                    record.Mult[s] = value;
                }
                p.entries.append({s, value});
            }
        }
        wire.append(p);
    }
    return Wire::encodeCall(rpcVersion, api, wire);
}

Wire::Answer TRLQWinsock::call(int hSocket, const QString &api, int timeLimit, TParams &params,
                               const QString &rpcVersion, QString &security, QString &application,
                               Wire::DataForm form) {
    CallTimeLimit = timeLimit;
    std::optional<THourglass> hourglass;
    // This one call runs without the hourglass; the optional keeps it up to the end of the
    // function for the others.
    if (api != QLatin1String("RLQ IM HERE"))
        hourglass.emplace();
    Wire::Answer answer = exchange(hSocket, BuildPar(api, params, rpcVersion), form);
    // Reached only when exchange succeeds. After an exception the caller's two strings keep what
    // they held before.
    security = SecuritySegment;
    application = ApplicationSegment;
    return answer;
}

QString TRLQWinsock::tCall(int hSocket, const QString &api, int timeLimit, TParams &params,
                           const QString &rpcVersion, QString &security, QString &application) {
    return call(hSocket, api, timeLimit, params, rpcVersion, security, application, Wire::DataForm::Text)
        .data;
}

// An error text from the server arrives in data even in this form. Exchange throws on it, so it is
// not lost by returning the lines alone.
QStringList TRLQWinsock::tCallLines(int hSocket, const QString &api, int timeLimit, TParams &params,
                                    const QString &rpcVersion, QString &security, QString &application) {
    return call(hSocket, api, timeLimit, params, rpcVersion, security, application, Wire::DataForm::Lines)
        .lines;
}

// Receives one block and feeds it to the decoder, or throws. With lengthRetry, a failed receive
// gets one second try, but only while the decoder expects a length byte.
void TRLQWinsock::receiveInto(int hSocket, bool lengthRetry) {
    QByteArray &block = FBlock;
    block.resize(BlockSize);
    bool retried = false;
    for (;;) {
        // With the time used up, only bytes that are already there are taken. A budget of -1, no
        // limit, counts as waiting.
        const bool wait = waitBudgetMs() != 0;
        const long n = Sockets::Receive(hSocket, block.data(), std::size_t(BlockSize), wait);
        SocketError = n < 0 ? Sockets::LastError() : 0;
        if (n > 0) {
            // The count that feed returns is not used, so bytes after the end of the answer are
            // dropped with the block.
            FAnswer.feed(QByteArrayView(block.constData(), n));
            return;
        }
        if (n == 0) {
            // An orderly close sets no error of its own. Clearing the last one keeps a stale code
            // from being reported as the cause.
            Sockets::SetLastError(0);
            NetError(QStringLiteral("connection lost"), 0);
        }
        if (!lengthRetry || retried || !FAnswer.atLengthByte())
            NetError(QStringLiteral("recv"), 0);
        retried = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        setReceiveWait(hSocket, waitBudgetMs()); // the second try waits only what is left
    }
}

// The receive wait is set to the whole of a call's time limit, instead of before every block of a
// large answer, and only when it is not that already, as calls with the same limit follow one
// another; a receive once the limit has passed does not wait. A server that stalls is so given up
// on within twice the limit at worst, and one that trickles its answer on past the limit as soon
// as it pauses.
void TRLQWinsock::setReceiveWait(int hSocket, int budgetMs) {
    if (budgetMs == 0 || (hSocket == FWaitSocket && budgetMs == FWaitMs))
        return;
    if (!Sockets::SetReceiveWait(hSocket, budgetMs))
        NetError(QStringLiteral("recv"), 0);
    // Remembered only after the socket accepted it, so a wait that failed to be set is tried again
    // next time.
    FWaitSocket = hSocket;
    FWaitMs = budgetMs;
}

// Reads until the decoder leaves the part it is in now. One block may bring several parts, even
// the whole answer; a call that finds the data reached or the answer complete then receives
// nothing.
void TRLQWinsock::GetServerPacket(int hSocket) {
    using Part = Wire::AnswerDecoder::Part;
    const Part part = FAnswer.part();
    while (part != Part::Data && part != Part::Complete && FAnswer.part() == part)
        receiveInto(hSocket, true);
}

// Reads the rest of an answer that an earlier call gave up on, so it is not taken for the answer
// of this one. Bounded by the call's time limit: a server still stalled fails the call again.
void TRLQWinsock::drain(int hSocket) {
    const int saved = CallTimeLimit;
    // SendTime still belongs to the call that was given up. With the limit at 0 NetError does not
    // measure against it, and the deadline below counts from now instead.
    CallTimeLimit = 0;
    Waiting = true;
    const qint64 deadline = Clock::steadyMilliseconds() + qint64(saved) * 1000;
    setReceiveWait(hSocket, saved > 0 ? saved * 1000 : -1);
    QByteArray &block = FBlock;
    block.resize(BlockSize);
    bool stalled = false;
    while (FAnswer.part() != Wire::AnswerDecoder::Part::Complete) {
        const bool wait = saved <= 0 || Clock::steadyMilliseconds() < deadline;
        const long n = Sockets::Receive(hSocket, block.data(), std::size_t(BlockSize), wait);
        if (n <= 0) {
            // Only a time-out keeps the drain pending. After a lost connection or another error
            // the loop just ends, and the send that follows meets the broken socket.
            stalled = n < 0 && Sockets::LastError() == 10060;
            break;
        }
        FAnswer.feed(QByteArrayView(block.constData(), n));
    }
    CallTimeLimit = saved;
    // Thrown before the reset, so the decoder keeps its place in the old answer and xFlush stays
    // set: the next call goes on draining where this one stopped.
    if (stalled)
        NetError(QStringLiteral("recv"), 10060);
    FAnswer.reset();
    xFlush = false;
}

QString TRLQWinsock::NetCall(int hSocket, const QByteArray &message) {
    return exchange(hSocket, message, Wire::DataForm::Text).data;
}

Wire::Answer TRLQWinsock::exchange(int hSocket, const QByteArray &message, Wire::DataForm form) {
    if (xFlush)
        drain(hSocket);
    Wire::Answer answer;
    // The application text "U411" asks for the same message again, up to four sends in all.
    // SendTime is set anew on each, so each attempt has the full time limit.
    for (int attempt = 0; attempt < 4; ++attempt) {
        Waiting = true;
        SendTime = Clock::steadyMilliseconds();
        // Needed on every attempt: take leaves the decoder set to text, and a repeated call for
        // lines would otherwise come back as text.
        FAnswer.reset(form);
        if (!Sockets::SendAll(hSocket, message.constData(), std::size_t(message.size()), waitBudgetMs())) {
            SocketError = Sockets::LastError();
            NetError(QStringLiteral("send"), 0);
        }
        // Multiplied in 64 bits and then capped: a limit of 3000000 seconds is 3000000000 ms, more
        // than an int holds, and becomes INT_MAX.
        setReceiveWait(hSocket,
                       CallTimeLimit > 0 ? int(qMin(qint64(CallTimeLimit) * 1000, qint64(INT_MAX))) : -1);
        GetServerPacket(hSocket); // security part
        GetServerPacket(hSocket); // application part
        while (FAnswer.part() == Wire::AnswerDecoder::Part::Data)
            receiveInto(hSocket, false);
        answer = FAnswer.take();
        Waiting = false;
        SecuritySegment = answer.security;
        ApplicationSegment = answer.application;
        if (ApplicationSegment != QLatin1String("U411"))
            break;
    }
    // Still "U411" here means that the fourth attempt failed too, as any other text has left the
    // loop.
    if (ApplicationSegment == QLatin1String("U411"))
        NetError(QStringLiteral("Repeated Incomplete Reads on the server"), 20008);
    // The mark is cut off, and the server's own text takes the place of the function name in the
    // exception.
    if (answer.data.startsWith(QChar(Wire::ServerErrorMark)))
        NetError(answer.data.mid(1), 20002);
    return answer;
}

// Says goodbye, closes the socket and releases the socket library. The goodbye runs under the
// limit of the last call, so without one it waits for as long as the server stays silent.
void TRLQWinsock::NetStop(int hSocket) {
    if (!IsConnected)
        return;
    THourglass hourglass(false);
    if (hSocket > 0) {
        // The server's answer to "#BYE#", or its closing without one, changes nothing: the
        // socket is closed either way.
        try {
            NetCall(hSocket, Wire::encodeDisconnect());
        } catch (const EBrokerError &) {
        }
        IsConnected = false;
        // The result is kept until the socket is closed, so a failure here is still reported but
        // does not leave the socket open.
        const bool lingered = Sockets::SetLingerZero(hSocket);
        Sockets::Close(hSocket);
        if (!lingered)
            NetError(QStringLiteral("setsockopt (connect)"), 0);
    }
    IsConnected = false;
    if (!Sockets::Cleanup())
        NetError(QStringLiteral("WSACleanup"), 0);
}

void TRLQWinsock::NetworkDisconnect(int hSocket) {
    // An answer given up earlier is not drained before the goodbye. Its remains may be read as the
    // reply to "#BYE#", which NetStop ignores anyway.
    xFlush = false;
    if (!IsConnected)
        return;
    try {
        NetStop(hSocket);
    } catch (const EBrokerError &) {
        // NetStop can throw before it reaches its own Cleanup, so that is made up for here. The
        // error itself goes no further: disconnecting does not fail for the caller.
        Sockets::Cleanup();
    }
}
