/*
 * Checks broker sessions from the outside: a test client sends wire bytes to a server, and the
 * tests decode what comes back. They also look at state the sessions share, such as the open
 * session count, the lock table and the log. A session moves through connect, sign-on, opening an
 * application context and then calls, and many tests stop at one stage to see what is refused
 * there. Refusals come in two kinds: protocol faults finish the session, while a call that cannot
 * be served gets an error and leaves it usable.
 */
#include "tst_server_harness.h"

#include "Dispatcher.h"

class TestServerSession : public QObject {
    Q_OBJECT
    ServerHarness harness;

private slots:
    // Qt Test runs this once for the class, while init and cleanup run around each test and each
    // data row. Every row therefore starts with a newly started server.
    void initTestCase() { harness.makeTemplate(); }
    void init() { harness.start(); }
    void cleanup() { harness.stop(); }

    void connectIsAcceptedAndByeEndsTheSession() {
        TestClient client(harness.server());
        const ClientAnswer accepted = client.connect();
        QVERIFY(!accepted.serverError);
        QCOMPARE(accepted.data, QStringLiteral("accept"));
        QCOMPARE(harness.server().openSessions, 1);
        QCOMPARE(TestClient::decode(client.send(Wire::encodeDisconnect())).data, QStringLiteral("#BYE#"));
        QVERIFY(client.session().finished());
        // After the goodbye the session is finished, so a well-formed call gets no bytes back at
        // all, not even an error. The count is checked again only once the connection itself is
        // dropped.
        QVERIFY(client.send(Wire::encodeCall("0", "RLQ IM HERE", {})).isEmpty());
        client.drop();
        QCOMPARE(harness.server().openSessions, 0);
    }

    void sessionsPastTheLimitAreRefused() {
        ServerLimits limits;
        limits.maxSessions = 2;
        // Starts the harness a second time, since init has already started it with default limits.
        // This has to come before the clients, which are built on harness.server().
        harness.start(limits);
        TestClient first(harness.server()), second(harness.server()), third(harness.server());
        QCOMPARE(first.connect().data, QStringLiteral("accept"));
        QCOMPARE(second.connect().data, QStringLiteral("accept"));
        // The places are those of signed-on sessions.
        first.signOn(Demo::providerAccess, Demo::providerVerify);
        second.signOn(Demo::twoDivAccess, Demo::twoDivVerify);
        // With a limit of 2, first and second hold both places, so third is turned away at connect
        // without an "accept". Dropping first frees one place, and fourth can then connect.
        QCOMPARE(third.connect().data, QStringLiteral("(connection lost)"));
        QVERIFY(third.session().finished());
        first.drop();
        TestClient fourth(harness.server());
        QCOMPARE(fourth.connect().data, QStringLiteral("accept"));
    }

    // Each row gives the bytes to send, whether to connect before sending them, and a fragment the
    // error text must contain.
    void protocolFaultsCloseTheConnection_data() {
        QTest::addColumn<bool>("connectFirst");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("call before connect")
            << false << Wire::encodeCall("0", "RLQ IM HERE", {}) << "Connect before calling";
        QTest::newRow("connect twice")
            << true << Wire::encodeConnect("127.0.0.1", "WS1") << "already connected";
        QTest::newRow("unknown command") << true << Wire::encodeCommand("#REBOOT#", {}) << "Unknown command";
        QTest::newRow("not the broker format")
            << true << QByteArray("GET / HTTP/1.1\r\n\r\n") << "could not read";
        // The literal is split after \x01 because a C++ hex escape takes in every hex digit that
        // follows. Written as one piece, \x010 would be a single character instead of the byte 1
        // and the digit 0.
        QTest::newRow("bad length field") << true
                                          << QByteArray("[RLQ]11302\x01"
                                                        "0\x0bRLQ IM HERE50x1af\x04")
                                          << "could not read";
    }
    void protocolFaultsCloseTheConnection() {
        QFETCH(bool, connectFirst);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TestClient client(harness.server());
        if (connectFirst)
            client.connect();
        const ClientAnswer answer = TestClient::decode(client.send(bytes));
        // A protocol fault is answered before the session ends, so the client learns the reason.
        // Both halves matter: the error text and the finished session.
        QVERIFY(answer.serverError);
        QVERIFY2(answer.data.contains(message), qPrintable(answer.data));
        QVERIFY(client.session().finished());
    }

    // Each row passes one limit and stays under the other. 300 one-character values exceed 256
    // parameters but are far from 32768 bytes; 40 values of 999 characters are few parameters but
    // come to 39960 bytes.
    void oversizedRequestsAreRefused_data() {
        QTest::addColumn<int>("params");
        QTest::addColumn<int>("valueLength");
        QTest::newRow("too many parameters") << 300 << 1;
        QTest::newRow("too many bytes") << 40 << 999;
    }
    void oversizedRequestsAreRefused() {
        QFETCH(int, params);
        QFETCH(int, valueLength);
        ServerLimits limits;
        limits.maxParams = 256;
        limits.maxRequestBytes = 32 * 1024;
        harness.start(limits);
        TestClient client(harness.server());
        client.connect();
        const QList<Wire::Param> list(params, literal(QString(valueLength, u'x')));
        const ClientAnswer answer =
            TestClient::decode(client.send(Wire::encodeCall("0", "RLQ IM HERE", list)));
        QVERIFY(answer.serverError);
        QVERIFY(client.session().finished());
    }

    // Sends two calls back to back, one byte at a time, and joins whatever each send returns. The
    // result must be the two whole answers in request order, so the session has to keep partial
    // input between sends and find where one call ends and the next begins.
    void requestsSplitAtAnyByteAreAnsweredTheSame() {
        TestClient client(harness.server());
        client.connect();
        const QByteArray request =
            Wire::encodeCall("0", "RLQ GET BROKER INFO", {}) + Wire::encodeCall("0", "RLQ IM HERE", {});
        QByteArray answers;
        for (char byte : request)
            answers += client.send(QByteArray(1, byte));
        QCOMPARE(answers, Wire::encodeAnswer({}, {}, "180\r\n") + Wire::encodeAnswer({}, {}, "1"));
    }

    // Walks one session through both gates in order: no sign-on, signed on without a context, then
    // context open. The same client is used throughout, which also shows that a refused call does
    // not cost the session its later progress.
    void proceduresNeedSignOnAndContext() {
        TestClient client(harness.server());
        client.connect();
        ClientAnswer answer = client.call("QXWU HASKEY", "KNPROGMODE");
        QVERIFY(answer.serverError);
        QVERIFY2(answer.data.contains("needs a signed-on session"), qPrintable(answer.data));
        answer = client.call("KNS GET USER INFO");
        QVERIFY(answer.serverError);

        QCOMPARE(client.signOn(Demo::providerAccess, Demo::providerVerify).lines().value(0),
                 QStringLiteral("101"));
        answer = client.call("QXWU HASKEY", "KNPROGMODE");
        QVERIFY(answer.serverError);
        QVERIFY2(answer.data.contains("needs an application context"), qPrintable(answer.data));

        QCOMPARE(client.createContext(AnticoagContext).data, QStringLiteral("1"));
        QCOMPARE(client.call("QXWU HASKEY", "KNPROGMODE").data, QStringLiteral("1"));
        // A key the user does not hold is an ordinary answer of 0, not a server error.
        QCOMPARE(client.call("QXWU HASKEY", "NOSUCHKEY").data, QStringLiteral("0"));
    }

    void procedureOutsideTheOpenContextIsRefused() {
        // Writes the rows directly: user 101, the number the provider's sign-on returns, may open
        // OTHER CONTEXT, but no procedure is attached to it. Opening the context then succeeds, so
        // the refusal below can only come from the check on the call.
        harness.store->db().execScript(
            "INSERT INTO options (name) VALUES ('OTHER CONTEXT');"
            "INSERT INTO user_options (duz, option_name) VALUES (101, 'OTHER CONTEXT');");
        TestClient client(harness.server());
        client.connect();
        client.signOn(Demo::providerAccess, Demo::providerVerify);
        QCOMPARE(client.createContext("OTHER CONTEXT").data, QStringLiteral("1"));
        const ClientAnswer answer = client.call("QXWU HASKEY", "KNPROGMODE");
        QVERIFY(answer.serverError);
        QVERIFY2(answer.data.contains("not part of the application context OTHER CONTEXT"),
                 qPrintable(answer.data));
    }

    void unknownProcedureIsNamed() {
        TestClient client(harness.server());
        client.connect();
        const ClientAnswer answer = client.call("QXAM NO SUCH THING");
        QVERIFY(answer.serverError);
        QVERIFY2(answer.data.contains("QXAM NO SUCH THING"), qPrintable(answer.data));
        // An unknown name is an error of the call, not of the protocol, so the connection stays
        // open and the next call is answered.
        QVERIFY(!client.session().finished());
        QCOMPARE(client.call("RLQ IM HERE").data, QStringLiteral("1"));
    }

    void sessionsKeepSeparateState() {
        TestClient a(harness.server()), b(harness.server());
        a.connect();
        b.connect();
        a.signOn(Demo::providerAccess, Demo::providerVerify);
        a.createContext(AnticoagContext);
        // This sign-on fails because of the wrong verify code, leaving b connected but not signed
        // on while a is fully set up.
        b.signOn(Demo::clerkAccess, "WRONG#123");
        QCOMPARE(a.call("QXWU HASKEY", "KNPROGMODE").data, QStringLiteral("1"));
        QVERIFY(b.call("QXWU HASKEY", "KNPROGMODE").serverError);
        // Both sessions send the same arguments, yet the sixth line differs, so that line has to
        // come from the state of the session asking.
        QCOMPARE(b.call("KNS SIGNON SETUP", {literal(""), literal("1")}).lines().value(5),
                 QStringLiteral("0"));
        QCOMPARE(a.call("KNS SIGNON SETUP", {literal(""), literal("1")}).lines().value(5),
                 QStringLiteral("1"));
    }

    void locksAreReleasedWhenTheConnectionEnds() {
        TestClient a(harness.server()), b(harness.server());
        a.connect();
        b.connect();
        LockTable &locks = harness.server().locks;
        const int first = a.session().session().id, second = b.session().session().id;
        QCOMPARE(locks.lock("PATIENT 7", first).sessionId, first);
        // lock reports who holds the name after the attempt. A second session asking for a held
        // name gets the holder's id back, so callers must compare it with their own to know
        // whether they have the lock.
        QCOMPARE(locks.lock("PATIENT 7", second).sessionId, first);
        a.drop(); // dropped without "#BYE#"
        QCOMPARE(locks.lock("PATIENT 7", second).sessionId, second);
    }

    void theLogHasOneLinePerCallAndNoCodes() {
        TestClient client(harness.server());
        client.connect();
        const QString scrambledPair = ScrambleText(Demo::expiredAccess + ";" + Demo::expiredVerify);
        client.call("KNS AV CODE", scrambledPair);
        client.changeVerify(Demo::expiredVerify, "NEWCODE#77", "NEWCODE#77");
        client.call("KNS AV CODE", ScrambleText("BADACCESS;BADVERIFY"));
        client.call("RLQ IM HERE");
        const QStringList calls = harness.log.filter(" call ");
        // Four calls are expected: the two sign-on attempts, the verify code change and the final
        // RLQ IM HERE. Connecting adds no call line.
        QCOMPARE(calls.size(), 4);
        QVERIFY2(calls[0].contains(
                     QStringLiteral("session %1 call \"KNS AV CODE\"").arg(client.session().session().id)),
                 qPrintable(calls[0]));
        QVERIFY(calls[0].contains(" ms ok"));
        QVERIFY(calls[3].contains("\"RLQ IM HERE\""));
        // The codes are searched for in the whole log, not only in its call lines. For the
        // scrambled pair an eight-character piece is used, so a partly logged value is caught too.
        const QString all = harness.log.join('\n');
        for (const QString &secret : {Demo::expiredAccess, Demo::expiredVerify, QStringLiteral("NEWCODE#77"),
                                      QStringLiteral("BADACCESS"), scrambledPair.mid(1, 8)})
            QVERIFY2(!all.contains(secret), qPrintable(secret));
    }

    // A line break in a name would start a new log line that looks genuine, so it becomes a
    // question mark. Quotes are kept, and long names are cut: 200 characters come out as 80.
    void logLinesCannotBeForgedThroughNames() {
        QCOMPARE(loggable("BAD\nsession 9 call \"X\""), QStringLiteral("BAD?session 9 call \"X\""));
        QCOMPARE(loggable(QString(200, u'A')).size(), 80);
    }

    void answersTheWireCannotCarryBecomeErrors() {
        harness.setSiteValue("intro_text", QStringLiteral("line one\x04line two"));
        TestClient client(harness.server());
        client.connect();
        const ClientAnswer answer = client.call("KNS INTRO MSG");
        QVERIFY(answer.serverError);
        // Only this call fails. The text that cannot be sent is replaced by an error, and the
        // session goes on.
        QVERIFY(!client.session().finished());
    }
};

// Supplies a main with a QCoreApplication and no GUI. The .moc include after it is needed because
// a class with Q_OBJECT is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestServerSession)
#include "tst_server_session.moc"
