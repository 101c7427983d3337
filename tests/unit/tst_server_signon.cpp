/*
 * Checks how a user gets from a bare connection to a working session: setup and greeting, the
 * access and verify code pair, forced and voluntary code changes, divisions, and application
 * contexts. Most tests read the answer line by line and then look at the session, or sign on over
 * a second connection to see what was really stored. Attempt counts and pending code changes
 * belong to one connection, while codes and their expiry dates live in the store. Tests that
 * depend on the time of day or on expiry set the shared Clock themselves.
 */
#include "tst_server_harness.h"

#include "Clock.h"

namespace {

// Setup parameters without a workstation identity, for tests that only want to read the answer.
const QList<Wire::Param> silentSetup = {literal(""), literal("1")};

} // namespace

// The member client is the main connection of a test. Further connections are locals and end with
// the test function, before cleanup() stops the server.
class TestServerSignOn : public QObject {
    Q_OBJECT
    ServerHarness harness;
    std::unique_ptr<TestClient> client;

    // Makes a connected client that is not signed on. The reference points into the member, so it
    // lasts until cleanup() or the next call of connected(), which would replace the client.
    TestClient &connected() {
        client = std::make_unique<TestClient>(harness.server());
        client->connect();
        return *client;
    }

private slots:
    void initTestCase() { harness.makeTemplate(); }
    // The clock is reset before the server starts, so the session begins in real time unless the
    // test sets another.
    void init() {
        Clock::resetNow();
        harness.start();
    }
    // A failed QCOMPARE leaves the test function at once, so a clock the test had set can only be
    // put back reliably here.
    void cleanup() {
        client.reset();
        harness.stop();
        Clock::resetNow();
    }

    void signOnSetupDescribesTheServer() {
        TestClient &c = connected();
        const QString sid = "S-1-22-1-1000";
        // The identity travels scrambled behind "-35^". The server has to unscramble it and keep
        // it in the session, which is compared with the plain text below.
        QStringList lines =
            c.call("KNS SIGNON SETUP", {literal("-35^" + ScrambleText(sid)), literal("1")}).lines();
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.mid(0, 3), (QStringList{"ANTICOAG-DEMO", "DEMO", "ACM"}));
        QCOMPARE(lines[5], QStringLiteral("0"));
        QCOMPARE(lines[6], QStringLiteral("DEMO.ANTICOAG.LOCAL"));
        QCOMPARE(lines[7], QStringLiteral("0"));
        QCOMPARE(c.session().session().workstationIdentity, sid);

        c.signOn(Demo::providerAccess, Demo::providerVerify);
        lines = c.call("KNS SIGNON SETUP", silentSetup).lines();
        QCOMPARE(lines.value(5), QStringLiteral("1"));

        // The new site value must show on the connection already open, so it cannot be something
        // read once at connect.
        harness.setSiteValue("production", "1");
        QCOMPARE(c.call("KNS SIGNON SETUP", silentSetup).lines().value(7), QStringLiteral("1"));
    }

    // Both texts are available before sign-on. The help must mention the length and reuse rules
    // that verifyCodeRules and recentVerifyCodesCannotReturn test.
    void introMessageAndHelp() {
        TestClient &c = connected();
        const QStringList intro = c.call("KNS INTRO MSG").lines();
        QCOMPARE(intro.first(), QStringLiteral("Anticoagulation Management demonstration server."));
        QCOMPARE(intro.size(), 4);
        const QStringList help = c.call("KNS AV HELP").lines();
        QCOMPARE(help.size(), 1);
        QVERIFY2(help[0].contains("8 to 20 characters") && help[0].contains("last 5"), qPrintable(help[0]));
    }

    void brokerServices() {
        TestClient &c = connected();
        QCOMPARE(c.call("RLQ GET BROKER INFO").lines(), QStringList{"180"});
        QCOMPARE(c.call("RLQ IM HERE").data, QStringLiteral("1"));
    }

    void goodCodesSignOnWithAGreeting() {
        Clock::setNow(QDateTime(QDate(2026, 5, 4), QTime(8, 30)));
        TestClient &c = connected();
        QStringList lines = c.signOn(Demo::providerAccess, Demo::providerVerify).lines();
        QCOMPARE(lines.mid(0, 4), (QStringList{"101", "0", "0", ""}));
        QCOMPARE(lines.value(5), QStringLiteral("1"));
        QCOMPARE(lines.mid(6), QStringList{"Good morning Demo Provider"});

        // The next sign-on mentions this one.
        Clock::setNow(QDateTime(QDate(2026, 5, 5), QTime(19, 0)));
        // A second connection, while the first is still open. It has to find the earlier sign-on
        // in the store, with the time the clock was set to then.
        TestClient later(harness.server());
        later.connect();
        lines = later.signOn(Demo::providerAccess, Demo::providerVerify).lines();
        QCOMPARE(lines.value(5), QStringLiteral("2"));
        QCOMPARE(lines.mid(6),
                 (QStringList{"Good evening Demo Provider", "You last signed on May 4, 2026 at 08:30"}));
    }

    void codesAreReadInAnyCase() {
        TestClient &c = connected();
        QCOMPARE(c.signOn(Demo::providerAccess.toLower(), Demo::providerVerify.toLower()).lines().value(0),
                 QStringLiteral("101"));
    }

    // The parameter is sent as it stands, so the rows can also break its form: no semicolon
    // between the codes, nothing at all, or a good pair that was not scrambled.
    void wrongCodesAreRefused_data() {
        QTest::addColumn<QString>("parameter");
        QTest::newRow("wrong verify code") << ScrambleText(Demo::providerAccess + ";WRONG#1234");
        QTest::newRow("unknown access code") << ScrambleText("NOBODY1;" + Demo::providerVerify);
        // Both codes exist but belong to different users, so checking each half on its own would
        // let this pair in.
        QTest::newRow("verify code of another user")
            << ScrambleText(Demo::providerAccess + ";" + Demo::clerkVerify);
        QTest::newRow("no separator") << ScrambleText(Demo::providerAccess + Demo::providerVerify);
        QTest::newRow("empty") << QString();
        QTest::newRow("not scrambled") << (Demo::providerAccess + ";" + Demo::providerVerify);
    }
    // A wrong pair is an ordinary answer, not a server error, and its text is the same for all
    // rows, so it does not tell which half was wrong. The session and the setup answer must agree
    // that nobody is signed on.
    void wrongCodesAreRefused() {
        QFETCH(QString, parameter);
        TestClient &c = connected();
        const ClientAnswer answer = c.call("KNS AV CODE", parameter);
        QVERIFY(!answer.serverError);
        const QStringList lines = answer.lines();
        QCOMPARE(lines.mid(0, 4), (QStringList{"0", "0", "0", "Not a valid ACCESS CODE/VERIFY CODE pair."}));
        QVERIFY(!c.session().session().signedOn());
        QCOMPARE(c.call("KNS SIGNON SETUP", silentSetup).lines().value(5), QStringLiteral("0"));
    }

    void theAttemptLimitEndsSignOnForTheConnection_data() {
        QTest::addColumn<int>("limit");
        QTest::newRow("default of 3") << 3;
        QTest::newRow("site limit of 5") << 5;
    }
    void theAttemptLimitEndsSignOnForTheConnection() {
        QFETCH(int, limit);
        // The row for 3 leaves the site value alone, so it tests the built-in default.
        if (limit != 3)
            harness.setSiteValue("attempt_limit", QString::number(limit));
        TestClient &c = connected();
        for (int attempt = 1; attempt < limit; ++attempt)
            QCOMPARE(c.signOn(Demo::providerAccess, "WRONG#1234").lines().value(1), QStringLiteral("0"));
        QStringList lines = c.signOn(Demo::providerAccess, "WRONG#1234").lines();
        QCOMPARE(lines.value(0), QStringLiteral("0"));
        QCOMPARE(lines.value(1), QStringLiteral("1"));
        // Even the right codes no longer sign on over this connection ...
        lines = c.signOn(Demo::providerAccess, Demo::providerVerify).lines();
        QCOMPARE(lines.mid(0, 2), (QStringList{"0", "1"}));
        // ... but a new connection starts afresh.
        TestClient fresh(harness.server());
        fresh.connect();
        QCOMPARE(fresh.signOn(Demo::providerAccess, Demo::providerVerify).lines().value(0),
                 QStringLiteral("101"));
    }

    void expiredVerifyCodeMustBeChanged() {
        TestClient &c = connected();
        QStringList lines = c.signOn(Demo::expiredAccess, Demo::expiredVerify).lines();
        QCOMPARE(lines.mid(0, 3), (QStringList{"0", "0", "1"}));
        QVERIFY(!lines.value(3).isEmpty());
        QVERIFY(!c.session().session().signedOn());
        QVERIFY(c.call("KNS GET USER INFO").serverError);

        const QString fresh = "FRESH.CODE7";
        // A successful change completes the sign-on. The user call and the context below work
        // without sending the codes again.
        QCOMPARE(c.changeVerify(Demo::expiredVerify, fresh, fresh).lines(), QStringList{"0"});
        QVERIFY(c.session().session().signedOn());
        QCOMPARE(c.call("KNS GET USER INFO").lines().value(0), QStringLiteral("102"));
        QCOMPARE(c.createContext(AnticoagContext).data, QStringLiteral("1"));

        // A new connection shows that the change was stored: the old code is refused and the new
        // one signs on without asking for another change.
        TestClient next(harness.server());
        next.connect();
        QCOMPARE(next.signOn(Demo::expiredAccess, Demo::expiredVerify).lines().value(0), QStringLiteral("0"));
        QCOMPARE(next.signOn(Demo::expiredAccess, fresh).lines().mid(0, 3), (QStringList{"102", "0", "0"}));
    }

    void verifyCodeChangeNeedsACorrectSession() {
        TestClient &c = connected();
        // Nobody has signed on and no expired pair was offered, so there is no user whose code
        // could be changed.
        QStringList lines = c.changeVerify(Demo::providerVerify, "GOOD.CODE1", "GOOD.CODE1").lines();
        QCOMPARE(lines.value(0), QStringLiteral("1"));
        QVERIFY2(lines.value(1).contains("Sign on"), qPrintable(lines.value(1)));
        // An expired-code attempt followed by a wrong pair does not leave a change open.
        c.signOn(Demo::expiredAccess, Demo::expiredVerify);
        // The wrong pair must cancel the change the expired pair had opened. Otherwise the next
        // call would still change the expired user's code.
        c.signOn(Demo::expiredAccess, "WRONG#1234");
        QCOMPARE(c.changeVerify(Demo::expiredVerify, "GOOD.CODE1", "GOOD.CODE1").lines().value(0),
                 QStringLiteral("1"));
    }

    // In most rows the new code breaks only the rule named, so the reason shows which check
    // refused it. The length rows sit just outside 8 to 20: "ABC.123" has 7 characters, and 10 + 1
    // + 10 makes 21.
    void verifyCodeRules_data() {
        QTest::addColumn<QString>("oldCode");
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<QString>("confirmed");
        QTest::addColumn<QString>("reason");
        const QString old = Demo::providerVerify;
        QTest::newRow("wrong old code") << "WRONG#123"
                                        << "GOOD.CODE1"
                                        << "GOOD.CODE1"
                                        << "current verify code";
        QTest::newRow("confirmation differs") << old << "GOOD.CODE1"
                                              << "GOOD.CODE2"
                                              << "confirmation";
        QTest::newRow("same as old") << old << old << old << "differ from the current";
        QTest::newRow("7 characters") << old << "ABC.123"
                                      << "ABC.123"
                                      << "8 to 20";
        QTest::newRow("21 characters") << old << "ABCDEFGHIJ.1234567890"
                                       << "ABCDEFGHIJ.1234567890"
                                       << "8 to 20";
        QTest::newRow("no digit") << old << "ABCDEFG.H"
                                  << "ABCDEFG.H"
                                  << "one digit";
        QTest::newRow("no letter") << old << "1234.5678"
                                   << "1234.5678"
                                   << "one letter";
        QTest::newRow("no punctuation") << old << "ABCD12345"
                                        << "ABCD12345"
                                        << "punctuation";
        QTest::newRow("caret") << old << "ABC^12345"
                               << "ABC^12345"
                               << "^ or ;";
        QTest::newRow("semicolon") << old << "ABC;12345"
                                   << "ABC;12345"
                                   << "^ or ;";
        // DEMOPROV1 has no punctuation either, so this row also requires that the answer names the
        // access code and not just the missing punctuation.
        QTest::newRow("the access code") << old << "DEMOPROV1"
                                         << "DEMOPROV1"
                                         << "access code";
    }
    // Signs on first, so that only the codes can be the reason for the refusal. The second
    // connection then proves that the old verify code is still the valid one.
    void verifyCodeRules() {
        QFETCH(QString, oldCode);
        QFETCH(QString, newCode);
        QFETCH(QString, confirmed);
        QFETCH(QString, reason);
        TestClient &c = connected();
        c.signOn(Demo::providerAccess, Demo::providerVerify);
        QVERIFY(c.session().session().signedOn());
        const QStringList lines = c.changeVerify(oldCode, newCode, confirmed).lines();
        QCOMPARE(lines.value(0), QStringLiteral("1"));
        QVERIFY2(lines.value(1).contains(reason), qPrintable(lines.value(1)));
        // Nothing changed.
        TestClient again(harness.server());
        again.connect();
        QCOMPARE(again.signOn(Demo::providerAccess, Demo::providerVerify).lines().value(0),
                 QStringLiteral("101"));
    }

    // After four changes the five latest codes are FIFTH.001, FOURTH.01, THIRD.001, SECOND.01 and
    // the original, so the original is refused. SIXTH.001 pushes it out of the five, and it is
    // accepted again.
    void recentVerifyCodesCannotReturn() {
        TestClient &c = connected();
        c.signOn(Demo::providerAccess, Demo::providerVerify);
        const QStringList codes = {"SECOND.01", "THIRD.001", "FOURTH.01", "FIFTH.001"};
        QString current = Demo::providerVerify;
        // Each change has to name the code set just before it, so current moves along with every
        // success. After the loop it holds FIFTH.001.
        for (const QString &code : codes) {
            QCOMPARE(c.changeVerify(current, code, code).lines().value(0), QStringLiteral("0"));
            current = code;
        }
        // Five codes back (this one included) the original is still remembered ...
        QStringList lines = c.changeVerify(current, Demo::providerVerify, Demo::providerVerify).lines();
        QCOMPARE(lines.value(0), QStringLiteral("1"));
        QVERIFY2(lines.value(1).contains("last 5"), qPrintable(lines.value(1)));
        // ... one more change and it may come back.
        QCOMPARE(c.changeVerify(current, "SIXTH.001", "SIXTH.001").lines().value(0), QStringLiteral("0"));
        QCOMPARE(c.changeVerify("SIXTH.001", Demo::providerVerify, Demo::providerVerify).lines().value(0),
                 QStringLiteral("0"));
    }

    void changedCodeGetsTheSiteLifetime() {
        Clock::setNow(QDateTime(QDate(2026, 1, 10), QTime(10, 0)));
        TestClient &c = connected();
        c.signOn(Demo::providerAccess, Demo::providerVerify);
        // The confirmation differs only in case and is accepted, as codes are compared without
        // regard to case.
        QCOMPARE(c.changeVerify(Demo::providerVerify, "GOOD.CODE1", "good.code1").lines().value(0),
                 QStringLiteral("0"));
        // Read directly from the store, as the change answer carries no date. From January 10
        // there are 21 days to the end of the month, then 28 and 31, and 10 in April: 90.
        QCOMPARE(Users(*harness.store).user(101)->verifyExpires, std::optional(QDate(2026, 4, 10)));
        // 90 days on, the code has expired.
        Clock::setNow(QDateTime(QDate(2026, 4, 10), QTime(10, 0)));
        TestClient later(harness.server());
        later.connect();
        // The expiry date itself already counts as expired; the code does not last through that
        // day.
        QCOMPARE(later.signOn(Demo::providerAccess, "GOOD.CODE1").lines().mid(0, 3),
                 (QStringList{"0", "0", "1"}));
    }

    void divisions() {
        TestClient &c = connected();
        c.signOn(Demo::providerAccess, Demo::providerVerify);
        // A user with a single division gets "0", as there is nothing to choose, and already works
        // in that division.
        QCOMPARE(c.call("KNS DIVISION GET").lines(), QStringList{"0"});
        QCOMPARE(c.call("KNS GET USER INFO").lines().value(3), QStringLiteral("1^ANTICOAG CLINIC MAIN^500"));

        TestClient two(harness.server());
        two.connect();
        two.signOn(Demo::twoDivAccess, Demo::twoDivVerify);
        // The first line is the number of divisions. Each row ends with a flag, and the one marked
        // "1" is the division the session is in before any choice is made.
        QCOMPARE(two.call("KNS DIVISION GET").lines(),
                 (QStringList{"2", "1^ANTICOAG CLINIC MAIN^500^1", "2^ANTICOAG CLINIC NORTH^500A^0"}));
        // A station number the user cannot choose answers "0" and leaves the current division as
        // it was; an accepted one shows at once in the user information.
        QCOMPARE(two.call("KNS DIVISION SET", "999").lines(), QStringList{"0"});
        QCOMPARE(two.call("KNS GET USER INFO").lines().value(3),
                 QStringLiteral("1^ANTICOAG CLINIC MAIN^500"));
        QCOMPARE(two.call("KNS DIVISION SET", "500A").lines(), QStringList{"1"});
        QCOMPARE(two.call("KNS GET USER INFO").lines().value(3),
                 QStringLiteral("2^ANTICOAG CLINIC NORTH^500A"));
        // A division the user does not work in is refused even though it exists.
        QCOMPARE(c.call("KNS DIVISION SET", "500A").lines(), QStringList{"0"});
    }

    // Compares the whole list, so a line that is added, lost or moved fails here. Clients read
    // these values by position.
    void userInfoHasNineLines() {
        TestClient &c = connected();
        c.signOn(Demo::providerAccess, Demo::providerVerify);
        QCOMPARE(c.call("KNS GET USER INFO").lines(),
                 (QStringList{"101", "PROVIDER,DEMO", "Demo Provider", "1^ANTICOAG CLINIC MAIN^500",
                              "PHYSICIAN", "MEDICINE", "ENGLISH", "300", "1000000101"}));
    }

    void applicationContexts() {
        TestClient &c = connected();
        c.signOn(Demo::clerkAccess, Demo::clerkVerify);
        // The clerk is signed on but not assigned the option. A name that does not exist gets the
        // same wording, so the error does not reveal which options there are.
        ClientAnswer answer = c.createContext(AnticoagContext);
        QVERIFY(answer.serverError);
        QVERIFY2(answer.data.contains("does not have access to option"), qPrintable(answer.data));
        answer = c.createContext("NO SUCH OPTION");
        QVERIFY(answer.data.contains("does not have access to option"));
        // An empty name is not treated as a missing option: it is answered with "0" instead of an
        // error.
        QCOMPARE(c.createContext("").data, QStringLiteral("0"));

        TestClient p(harness.server());
        p.connect();
        p.signOn(Demo::providerAccess, Demo::providerVerify);
        QCOMPARE(p.createContext(AnticoagContext).data, QStringLiteral("1"));
        // Shows that the context really is open, so that the failure of the same call at the end
        // can be put down to the refused attempt in between.
        QCOMPARE(p.call("QXWU HASKEY", "KNPROGMODE").data, QStringLiteral("1"));
        // A failed attempt closes the context that was open.
        QVERIFY(p.createContext("NO SUCH OPTION").serverError);
        QVERIFY(p.call("QXWU HASKEY", "KNPROGMODE").serverError);
    }

    // The option is one the provider could open, so what is missing here is the sign-on, and the
    // error must say so.
    void contextNeedsSignOn() {
        TestClient &c = connected();
        const ClientAnswer answer = c.createContext(AnticoagContext);
        QVERIFY(answer.serverError);
        QVERIFY(answer.data.contains("needs a signed-on session"));
    }
};

QTEST_GUILESS_MAIN(TestServerSignOn)
#include "tst_server_signon.moc"
