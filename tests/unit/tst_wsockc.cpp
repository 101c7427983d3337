/*
 * Checks the broker transport, TRLQWinsock, against a scripted server on the loopback: the bytes
 * of a request, the handshake, answers that arrive whole, in lines or cut short, and the resulting
 * errors and cursor. A test gives ScriptedServer a handler that returns the Reply for a request,
 * or nothing to leave it to the server's own answer; Session connects to that server and sends its
 * calls over one socket. The transport's xFlush outlives a timed-out call: the next call must
 * first read what is left of the old answer, so the order of calls matters in those tests.
 */
#include "ScriptedServer.h"
#include "Sockets.h"
#include "WaitCursor.h"
#include "Wsockc.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>

#include <atomic>

using Reply = ScriptedServer::Reply;

namespace {

// Makes a length or control byte that stands apart from the text after it; written as a hex escape
// inside the text, it could swallow following letters such as "a" or "f".
QByteArray b(char c) {
    return QByteArray(1, c);
}

// Runs a call and gives back its error; fails the test when there is none.
template <typename F> EBrokerError brokerError(F &&call) {
    try {
        call();
    } catch (const EBrokerError &e) {
        return e;
    }
    // The function has to return an error and has none, so it ends the whole test program instead
    // of marking one test as failed.
    qFatal("no EBrokerError");
}

// Connects as it is built, so a refused connection throws or leaves the socket 0 before any call
// is made. The time limit is in seconds and serves both the connection and the calls. Declare the
// server first: it is then destroyed after the session that talks to it.
struct Session {
    explicit Session(ScriptedServer &server, int timeLimit = 30) : timeLimit(timeLimit) {
        socket = transport.NetworkConnect(false, "127.0.0.1", timeLimit, server.port());
    }
    QString call(const QString &name, TParams &params) {
        // security and application are filled by the transport, so after a call they hold that
        // answer's texts and a test must look at them before the next call.
        return transport.tCall(socket, name, timeLimit, params, "0", security, application);
    }
    QString call(const QString &name) {
        // The parameters are taken by a non-const reference, since building the message can change
        // them, so even an empty set needs a variable.
        TParams none;
        return call(name, none);
    }
    QStringList lines(const QString &name) {
        TParams none;
        return transport.tCallLines(socket, name, timeLimit, none, "0", security, application);
    }
    TRLQWinsock transport;
    int socket = 0;
    int timeLimit;
    QString security, application;
};

// A handler that answers one remote procedure by name from a function of how often it came.
ScriptedServer::Handler answering(const QString &rpc, std::function<Reply(int)> reply) {
    // The lambda keeps copies of the name and the function, because the server goes on using it
    // after answering() has returned. Requests by another name, the connect among them, get
    // nullopt and so the server's own answer. The count passed on is 0 for the first request of
    // that name.
    return [rpc, reply](const Wire::Request &r, int before) -> std::optional<Reply> {
        if (r.name != rpc)
            return std::nullopt;
        return reply(before);
    };
}

} // namespace

// Each test builds its own server and transport, so no connection or pending answer passes from
// one to another. What they share is the wait cursor installed once at the start.
class TestWsockc : public QObject {
    Q_OBJECT
private slots:
    // The program's windows give the broker its hourglass at start.
    void initTestCase() { InstallWaitCursor(); }
    void buildPar_data();
    void buildPar();
    void emptyValueStoredBack();
    void netError_data();
    void netError();

    void connectAccepted();
    void connectOverIPv6();
    void connectRefusedByServer();
    void connectUnexpectedAnswer();
    void connectNoListener();
    void callAnswered();
    void callInLines();
    void incompleteReads_data();
    void incompleteReads();
    void serverError();
    void stallThenDrain();
    void stillStalledWhenDraining();
    void trickledPastTheLimit();
    void peerClosesMidAnswer_data();
    void peerClosesMidAnswer();
    void disconnect();
    void hourglass();
};

// The message built from the parameter model, byte for byte.
void TestWsockc::buildPar_data() {
    // The parameters come as a function that fills them, so each row can also fix the order in
    // which slots are touched and values inserted.
    QTest::addColumn<QString>("rpc");
    QTest::addColumn<QString>("version");
    QTest::addColumn<std::function<void(TParams &)>>("fill");
    QTest::addColumn<QByteArray>("expected");
    // The common start of the short messages: the fixed prefix, then version "0" and name "X",
    // each behind a byte with its length.
    const QByteArray x = "[RLQ]11302" + b(1) + "0" + b(1) + "X";
    // The bytes 5 and 11 are the lengths of "1.106" and "RLQ IM HERE". With no parameters the part
    // after the name is "54f", and byte 4 ends the message.
    QTest::newRow("no parameters") << "RLQ IM HERE"
                                   << "1.106" << std::function<void(TParams &)>([](TParams &) {})
                                   << "[RLQ]11302" + b(5) + "1.106" + b(11) + "RLQ IM HERE54f" + b(4);
    // After the opening 5, "0003123f" reads as kind 0 for a literal, the three-digit length 003,
    // the value 123 and the closing f.
    QTest::newRow("application call") << "QXAM PATIENT"
                                      << "0" << std::function<void(TParams &)>([](TParams &p) {
                                             p[0].PType = TParamType::literal;
                                             p[0].Value = "123";
                                         })
                                      << "[RLQ]11302" + b(1) + "0" + b(12) + "QXAM PATIENT50003123f" + b(4);
    // Slot 2 is filled before slot 0, yet the message follows the slot numbers. Slot 1 comes into
    // being on the way but stays undefined, and it must leave no trace between "0001af" and
    // "1001bf".
    QTest::newRow("slots 0 and 2, slot 1 untouched") << "X"
                                                     << "0" << std::function<void(TParams &)>([](TParams &p) {
                                                            p[2].PType = TParamType::reference;
                                                            p[2].Value = "b";
                                                            p[0].PType = TParamType::literal;
                                                            p[0].Value = "a";
                                                        })
                                                     << x + "50001af1001bf" + b(4);
    // Merely reading slot 3 creates it. Slots that are all undefined must give the same "54f" as
    // no parameters.
    QTest::newRow("only undefined slots")
        << "X"
        << "0" << std::function<void(TParams &)>([](TParams &p) { (void)p[3]; }) << x + "54f" + b(4);
    // Name and value each carry a three-digit length, and t separates the pairs. The empty value
    // of "2" is sent as the single byte 1 with length 001, not as length 000.
    QTest::newRow("list in insertion order") << "X"
                                             << "0" << std::function<void(TParams &)>([](TParams &p) {
                                                    p[0].PType = TParamType::list;
                                                    p[0].Mult["1"] = "A";
                                                    p[0].Mult["2"] = "";
                                                })
                                             << x + "520011001At0012001" + b(1) + "f" + b(4);
    // "b" goes in first and sorting is switched on last, so this also shows that SetSorted
    // reorders entries already there.
    QTest::newRow("sorted global") << "X"
                                   << "0" << std::function<void(TParams &)>([](TParams &p) {
                                          p[0].PType = TParamType::global;
                                          p[0].Mult["b"] = "2";
                                          p[0].Mult["a"] = "1";
                                          p[0].Mult.SetSorted(true);
                                      })
                                   << x + "53001a0011t001b0012f" + b(4);
    // A list without entries is sent as length 000, while an empty parameter is its kind 4 alone,
    // with no length.
    QTest::newRow("empty list, empty, stream") << "X"
                                               << "0" << std::function<void(TParams &)>([](TParams &p) {
                                                      p[0].PType = TParamType::list;
                                                      p[1].PType = TParamType::empty;
                                                      p[2].PType = TParamType::stream;
                                                      p[2].Value = "s";
                                                  })
                                               << x + "52000f4f5001sf" + b(4);
}

void TestWsockc::buildPar() {
    QFETCH(QString, rpc);
    QFETCH(QString, version);
    QFETCH(std::function<void(TParams &)>, fill);
    QFETCH(QByteArray, expected);
    TParams params;
    fill(params);
    // Building a message needs no connection, so the transport is never connected here.
    TRLQWinsock transport;
    QCOMPARE(transport.BuildPar(rpc, params, version), expected);
}

// BuildPar writes into the caller's parameters: the empty list value sent as byte 1 is also left
// as that character in the list. A caller that uses the same parameters again will find it there.
void TestWsockc::emptyValueStoredBack() {
    TParams params;
    params[0].PType = TParamType::list;
    params[0].Mult["1"] = "";
    TRLQWinsock().BuildPar("X", params, "0");
    QCOMPARE(QString(params[0].Mult["1"]), QString(QChar(1)));
}

// Of these codes just the time-out and the interrupted call set xFlush: after them the connection
// may still hold an unread answer. A code missing from the table is shown as its own number.
void TestWsockc::netError_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("mnemonic");
    QTest::addColumn<bool>("flush");
    QTest::newRow("socket error") << 10054 << "WSAECONNRESET - Connection reset by peer." << false;
    QTest::newRow("time-out sets xFlush") << 10060 << "WSAETIMEDOUT - Connection timed out." << true;
    QTest::newRow("interrupted sets xFlush") << 10004 << "WSAEINTR - Interrupted function call." << true;
    QTest::newRow("broker code") << 20008 << "Server unable to read input data correctly." << false;
    QTest::newRow("not in the table") << 12345 << "12345" << false;
}

void TestWsockc::netError() {
    QFETCH(int, code);
    QFETCH(QString, mnemonic);
    QFETCH(bool, flush);
    TRLQWinsock transport;
    // NetError throws for every code here, so the message, the fields and the flag are read from
    // the caught error and the transport afterwards.
    const EBrokerError e = brokerError([&] { transport.NetError("recv", code); });
    QCOMPARE(e.Message, "Error encountered.\r\nFunction was: recv\r\nError was: " + mnemonic);
    QCOMPARE(e.Action, "recv");
    QCOMPARE(e.Code, code);
    QCOMPARE(e.Mnemonic, mnemonic);
    QCOMPARE(transport.xFlush, flush);
    QCOMPARE(BrokerMnemonic(0), "No error code returned");
}

void TestWsockc::connectAccepted() {
    ScriptedServer server;
    Session session(server);
    QVERIFY(session.socket > 0);
    QVERIFY(session.transport.IsConnected);
    QCOMPARE(session.transport.IPprotocol, 4);
    const QList<Wire::Request> requests = server.requests();
    // Connecting sends exactly one request, the command TCPConnect. Its three parameters are the
    // workstation's address, "0" and a workstation name that must not be empty.
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests[0].isCommand);
    QCOMPARE(requests[0].name, "TCPConnect");
    QCOMPARE(requests[0].params.size(), 3);
    QCOMPARE(requests[0].params[0].value, "127.0.0.1");
    QCOMPARE(requests[0].params[1].value, "0");
    QVERIFY(!requests[0].params[2].value.isEmpty());
}

// The IPv6 loopback has no name of its own, so the workstation goes by its host name.
void TestWsockc::connectOverIPv6() {
    // No handler, so the server answers by itself; the second argument has it listen on IPv6.
    ScriptedServer server({}, true);
    TRLQWinsock transport;
    const int socket = transport.NetworkConnect(false, "::1", 30, server.port());
    QVERIFY(transport.IsConnected);
    QCOMPARE(transport.IPprotocol, 6);
    const Wire::Request connect = server.requests().first();
    // The address goes out in full, with every group at four digits, not in the short form that
    // was connected to.
    QCOMPARE(connect.params[0].value, "0000:0000:0000:0000:0000:0000:0000:0001");
    QCOMPARE(connect.params[2].value, QString::fromStdString(Sockets::HostName()));
    transport.NetworkDisconnect(socket);
}

void TestWsockc::connectRefusedByServer() {
    ScriptedServer server(
        answering("TCPConnect", [](int) { return ScriptedServer::answer("(connection lost)"); }));
    TRLQWinsock transport;
    int socket = 0;
    // The same refusal shows in two ways: NetStart returns the code 10002 and throws nothing, and
    // NetworkConnect turns it into socket 0. Callers of NetworkConnect must therefore check for 0
    // as well as catch errors.
    QCOMPARE(transport.NetStart(false, "127.0.0.1", server.port(), socket), 10002);
    QCOMPARE(transport.NetworkConnect(false, "127.0.0.1", 30, server.port()), 0);
    QVERIFY(!transport.IsConnected);
}

void TestWsockc::connectUnexpectedAnswer() {
    ScriptedServer server(answering("TCPConnect", [](int) { return ScriptedServer::answer("go away"); }));
    TRLQWinsock transport;
    // An answer that is neither an acceptance nor the known refusal is an error, not a socket of
    // 0, and the transport must not count itself as connected afterwards.
    const EBrokerError e =
        brokerError([&] { transport.NetworkConnect(false, "127.0.0.1", 30, server.port()); });
    QCOMPARE(e.Code, 20002);
    QCOMPARE(e.Action, "NetCall");
    QCOMPARE(e.Mnemonic, "M Error - Use ^JVER");
    QVERIFY(!transport.IsConnected);
    QTRY_COMPARE(server.connections(), 1); // the socket was closed, so the server took no second
}

void TestWsockc::connectNoListener() {
    quint16 port = 0;
    { // a port that nothing listens on any more
        ScriptedServer gone;
        port = gone.port();
    }
    TRLQWinsock transport;
    const EBrokerError e = brokerError([&] { transport.NetworkConnect(false, "127.0.0.1", 30, port); });
    // The action names the step that failed, so a server that cannot be reached is told apart from
    // one that answers wrongly, where it is "NetCall".
    QCOMPARE(e.Action, "WSAConnectByName");
    QCOMPARE(e.Code, 10061);
}

void TestWsockc::callAnswered() {
    ScriptedServer server(answering(
        "QXAM PATIENT", [](int) { return ScriptedServer::answer("123^DOE,JOHN\r\nline 2", "", "app"); }));
    Session session(server);
    TParams params;
    params[0].PType = TParamType::literal;
    params[0].Value = "123";
    // The line break inside the answer must come through unchanged; splitting into lines is left
    // to tCallLines.
    QCOMPARE(session.call("QXAM PATIENT", params), "123^DOE,JOHN\r\nline 2");
    QCOMPARE(session.application, "app");
    QCOMPARE(session.security, "");
    // The last request, because the first one recorded is the connect.
    const Wire::Request request = server.requests().last();
    QCOMPARE(request.name, "QXAM PATIENT");
    QCOMPARE(request.version, "0");
    QCOMPARE(request.params, QList<Wire::Param>({{Wire::ParamKind::Literal, "123", {}}}));
    // A security text comes back to the caller to judge.
    ScriptedServer denying(answering("X", [](int) { return ScriptedServer::answer("", "Not signed on"); }));
    // A refusal in the security part raises no error: the call returns empty data and the caller
    // has to look at the security text.
    Session second(denying);
    QCOMPARE(second.call("X"), "");
    QCOMPARE(second.security, "Not signed on");
}

// An answer of several receive blocks, in lines as the broker's callers get it: the same lines
// as the whole text split afterwards, whichever blocks its lines and breaks straddle.
void TestWsockc::callInLines() {
    // The order matters. A lone "\r" is always followed by a line that ends in "\r\n", so an empty
    // line between them still reads as two breaks. Were "\n" to come next, an empty line would
    // leave "\r\n", which is one break, and the expected list would be a line too long.
    const QString breaks[] = {"\r\n", "\n", "\r"};
    QStringList expected;
    QString text;
    // The text grows to at least 131068 characters. Every seventh line is empty and the others
    // repeat their piece one to five times, so with three kinds of break the pattern starts over
    // only after 105 lines, and block edges fall at many different places.
    for (int i = 0; text.size() < 4 * 32767; ++i) {
        const QString line = i % 7 == 0 ? QString() : u"%1^caf\u00e9 \u20ac^"_qs.arg(i).repeated(i % 5 + 1);
        expected << line;
        text += line + breaks[i % 3];
    }
    // The last line has no break behind it and must still be delivered, without an empty line
    // after it.
    text += "no break";
    expected << "no break";
    ScriptedServer server(answering("BIG", [text](int) { return ScriptedServer::answer(text, "", "app"); }));
    Session session(server);
    QCOMPARE(session.lines("BIG"), expected);
    QCOMPARE(session.application, "app");
    QCOMPARE(ResultLines(session.call("BIG")), expected);
    // Asking again on the same connection shows that neither way of reading leaves part of an
    // answer behind.
    QCOMPARE(session.lines("BIG"), expected);
}

// The request is sent four times at most: three incomplete reads still leave a fourth try, and a
// fourth in a row gives up.
void TestWsockc::incompleteReads_data() {
    QTest::addColumn<int>("u411Answers");
    QTest::addColumn<int>("sends");
    QTest::addColumn<bool>("fails");
    QTest::newRow("three then the answer") << 3 << 4 << false;
    QTest::newRow("four in a row") << 4 << 4 << true;
}

void TestWsockc::incompleteReads() {
    QFETCH(int, u411Answers);
    QFETCH(int, sends);
    QFETCH(bool, fails);
    // "U411" in the application part is what makes the transport send again. In the failing row
    // the handler would answer "done" to a fifth request, so the count of 4 shows that none was
    // sent.
    ScriptedServer server(answering("X", [u411Answers](int before) {
        return ScriptedServer::answer(before < u411Answers ? "" : "done", "",
                                      before < u411Answers ? "U411" : "");
    }));
    Session session(server);
    if (fails) {
        const EBrokerError e = brokerError([&] { session.call("X"); });
        QCOMPARE(e.Code, 20008);
        QCOMPARE(e.Action, "Repeated Incomplete Reads on the server");
        QCOMPARE(e.Mnemonic, "Server unable to read input data correctly.");
    } else {
        QCOMPARE(session.call("X"), "done");
    }
    QCOMPARE(server.count("X"), sends);
}

void TestWsockc::serverError() {
    ScriptedServer server(answering("X", [](int) {
        // Two zero length bytes stand for empty security and application parts; the data then
        // opens with byte 0x18, which makes the text up to the end byte an error. The length 22
        // must be given, since the text begins with a zero byte: 2 + 1 + 18 + 1.
        return Reply{ScriptedServer::send(QByteArray("\0\0\x18undefined variable\x04", 22))};
    }));
    Session session(server);
    const EBrokerError e = brokerError([&] { session.call("X"); });
    QCOMPARE(e.Code, 20002);
    QCOMPARE(e.Action, "undefined variable");
    QCOMPARE(e.Message,
             "Error encountered.\r\nFunction was: undefined variable\r\nError was: M Error - Use ^JVER");
    // Asked for lines, the error is the same.
    const EBrokerError inLines = brokerError([&] { session.lines("X"); });
    QCOMPARE(inLines.Code, 20002);
    QCOMPARE(inLines.Message, e.Message);
}

// A server that stalls mid-answer past the time limit: the call fails with a time-out, and the
// next call first reads the rest of that answer, then sends.
void TestWsockc::stallThenDrain() {
    // The pause of 1.6 s outlasts the 1 s limit, so the first call gives up with "first " already
    // read. About 0.6 s of the pause is then left, which the second call can wait out within its
    // own limit.
    ScriptedServer server(answering("X", [](int before) {
        if (before == 0)
            return Reply{ScriptedServer::send(QByteArray("\0\0first ", 8)), ScriptedServer::stall(1600),
                         ScriptedServer::send("answer\x04")};
        return ScriptedServer::answer("second answer");
    }));
    Session session(server, 1);
    const EBrokerError e = brokerError([&] { session.call("X"); });
    QCOMPARE(e.Code, 10060);
    QCOMPARE(e.Action, "recv");
    QVERIFY(session.transport.xFlush);
    // Without reading the old answer to its end first, this call would return "answer" from the
    // first one.
    QCOMPARE(session.call("X"), "second answer");
    QVERIFY(!session.transport.xFlush);
    // Nothing reached the server while it paused, so the second request was held back until the
    // late answer had been read.
    QCOMPARE(server.bytesDuringStalls(), 0);
    QCOMPARE(server.count("X"), 2);
}

void TestWsockc::stillStalledWhenDraining() {
    // The pause comes after the first length byte, before the answer has any data, so even a
    // barely begun answer has to be read to its end.
    ScriptedServer server(answering("X", [](int before) {
        if (before == 0)
            return Reply{ScriptedServer::send(QByteArray("\0", 1)), ScriptedServer::stall(5000),
                         ScriptedServer::send(QByteArray("\0late\x04", 6))};
        return ScriptedServer::answer("next");
    }));
    // With a 2 s limit the second call's drain gives up at about 4 s and the third call's drain
    // reads the late answer at 5 s: a whole second of margin either side for a loaded machine.
    Session session(server, 2);
    QCOMPARE(brokerError([&] { session.call("X"); }).Code, 10060);
    // This error comes from waiting for the old answer: the count of 1 below shows that the second
    // request never went out, and xFlush stays set so that the third call tries again.
    QCOMPARE(brokerError([&] { session.call("X"); }).Code, 10060);
    QVERIFY(session.transport.xFlush);
    QCOMPARE(server.count("X"), 1);
    QCOMPARE(session.call("X"), "next");
}

// A server that keeps sending a little at a time, never pausing as long as the time limit, is
// still given up on once the limit has passed.
void TestWsockc::trickledPastTheLimit() {
    // The pieces come at about 0, 0.6, 1.2 and 1.8 s. No single wait reaches the 1 s limit, so the
    // call fails only if the limit covers the whole answer and does not start anew with each
    // piece.
    ScriptedServer server(answering("X", [](int before) {
        if (before == 0)
            return Reply{ScriptedServer::send(QByteArray("\0\0a", 3)),
                         ScriptedServer::stall(600),
                         ScriptedServer::send("b"),
                         ScriptedServer::stall(600),
                         ScriptedServer::send("c"),
                         ScriptedServer::stall(600),
                         ScriptedServer::send("d\x04")};
        return ScriptedServer::answer("next");
    }));
    Session session(server, 1);
    const EBrokerError e = brokerError([&] { session.call("X"); });
    QCOMPARE(e.Code, 10060);
    QCOMPARE(e.Action, "recv");
    // The late "c" and "d" are read away first; otherwise they would get into this answer.
    QCOMPARE(session.call("X"), "next");
}

void TestWsockc::peerClosesMidAnswer_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("nothing sent") << QByteArray();
    // The length byte announces five characters and two follow. The literal is split because
    // "\x05ab" in one piece would be read as a single escape.
    QTest::newRow("in the security part") << QByteArray("\x05"
                                                        "ab",
                                                        3);
    // Both parts before the data are complete and empty, and the data has begun, but the end byte
    // is missing. What did arrive must not be returned as an answer.
    QTest::newRow("in the data") << QByteArray("\0\0some data", 11);
}

void TestWsockc::peerClosesMidAnswer() {
    QFETCH(QByteArray, sent);
    ScriptedServer server(answering("X", [sent](int) {
        return Reply{ScriptedServer::send(sent), ScriptedServer::close()};
    }));
    Session session(server);
    const EBrokerError e = brokerError([&] { session.call("X"); });
    QCOMPARE(e.Action, "connection lost");
}

void TestWsockc::disconnect() {
    ScriptedServer server;
    Session session(server);
    // Set by hand, as if a call had timed out, to show that disconnecting clears it and does not
    // pass the wait on to a later connection.
    session.transport.xFlush = true;
    session.transport.NetworkDisconnect(session.socket);
    QVERIFY(!session.transport.IsConnected);
    QVERIFY(!session.transport.xFlush);
    // The server records requests on a thread of its own, so the count is waited for, not read at
    // once.
    QTRY_COMPARE(server.count("#BYE#"), 1);
    session.transport.NetworkDisconnect(session.socket); // nothing more to do
    QCOMPARE(server.count("#BYE#"), 1);

    // A server that drops the line instead of answering "#BYE#" still gets its socket closed.
    ScriptedServer rude(answering("#BYE#", [](int) { return Reply{ScriptedServer::close()}; }));
    Session other(rude);
    other.transport.NetworkDisconnect(other.socket);
    QVERIFY(!other.transport.IsConnected);
}

// The hourglass shows while a call waits, except for the keep-alive and over another cursor.
void TestWsockc::hourglass() {
    // Written on the server's thread and read on the test's, hence atomic. -1 means that the
    // handler never ran, -2 that it ran and found no override cursor.
    std::atomic<int> shapeDuringCall{-1};
    // The client thread is blocked in the call while the server looks at its cursor.
    ScriptedServer server([&](const Wire::Request &r, int) -> std::optional<Reply> {
        // Commands such as the connect are left to the server, so the recorded shape comes from a
        // procedure call.
        if (r.isCommand)
            return std::nullopt;
        const QCursor *cursor = QGuiApplication::overrideCursor();
        shapeDuringCall = cursor ? int(cursor->shape()) : -2;
        return ScriptedServer::answer("ok");
    });
    Session session(server);
    QVERIFY(!QGuiApplication::overrideCursor());
    session.call("X");
    QCOMPARE(shapeDuringCall.load(), int(Qt::WaitCursor));
    QVERIFY(!QGuiApplication::overrideCursor());

    // The keep-alive runs without the user asking for anything, so it must not flash the
    // hourglass.
    session.call("RLQ IM HERE");
    QCOMPARE(shapeDuringCall.load(), -2);

    // A cursor that is already set stays on view during the call, and the call must leave it in
    // place for its owner to restore.
    QGuiApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));
    session.call("X");
    QCOMPARE(shapeDuringCall.load(), int(Qt::IBeamCursor));
    QGuiApplication::restoreOverrideCursor();

    ScriptedServer failing(answering("X", [](int) { return Reply{ScriptedServer::close()}; }));
    Session broken(failing);
    // The error itself does not matter here, just that the hourglass is taken down when a call
    // ends by throwing; otherwise it would stay on screen.
    brokerError([&] { broken.call("X"); });
    QVERIFY(!QGuiApplication::overrideCursor());
}

// The cursor checks need a GUI application object, so the variant without a GUI will not do here.
QTEST_MAIN(TestWsockc)
#include "tst_wsockc.moc"
