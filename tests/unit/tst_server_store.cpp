/*
 * Tests the store against real SQLite files in a temporary directory, one file for each test or
 * data row. The usual path is to create a store, lower the hashing cost, open a transaction and
 * then write and read through Users or Notes on that same store. Many tests never commit, because
 * a connection sees its own pending changes; the ones that commit go on to reopen the file, read
 * its raw bytes or check what a later failure leaves in place. The last two tests check the demo
 * data, first its users and then whether its clinical records agree with each other.
 */
#include "store/AnticoagFile.h"
#include "store/Database.h"
#include "store/DemoData.h"
#include "store/Migrations.h"
#include "store/Notes.h"
#include "store/Store.h"
#include "store/Users.h"

#include "Clock.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Users made here differ only in their access and verify codes. The signature code is the same for
// all of them, and no station numbers are set, so tests about divisions add those to the returned
// copy.
NewUser sampleUser(const QString &access, const QString &verify) {
    NewUser user;
    user.record.name = "SAMPLE,USER";
    user.record.standardName = "User Sample";
    user.accessCode = access;
    user.verifyCode = verify;
    user.signatureCode = "SIGNME1";
    user.keys = {"PROVIDER"};
    user.options = {"QXAM ANTICOAGULATION CONTEXT"};
    return user;
}

// Cheapest argon2id cost, so the tests spend their time on behaviour rather than hashing.
void makeHashingCheap(Store &store) {
    // Runs in its own transaction, so the tests call it before they begin theirs. It also has to
    // come before users are added, since their codes are hashed during the add. The memory value
    // cannot go much lower: setSiteValue refuses 1024.
    Transaction transaction(store.db());
    store.setSiteValue("hash_opslimit", "1");
    store.setSiteValue("hash_memlimit", "8192");
    transaction.commit();
}

} // namespace

class TestServerStore : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Set again by init for each test. The directory around it lives as long as the test object
    // and is removed with it.
    QString path;

private slots:
    void init() {
        // Store::create refuses an existing file, so names must not repeat. The function name and
        // row tag give siteValuesAreCheckedAndKept-unknown_name.db, for example; a test without
        // rows has nothing after the dash.
        path = dir.filePath(
            QStringLiteral("%1-%2.db")
                .arg(QTest::currentTestFunction(), QString(QTest::currentDataTag()).replace(' ', '_')));
        // The demo data tests set a fixed time. Without this reset it would carry over into
        // whichever test runs next.
        Clock::resetNow();
    }

    void createMakesTheCurrentSchemaInWalMode() {
        auto store = Store::create(path);
        QCOMPARE(store->db().schemaVersion(), Migrations::latestVersion());
        Query mode = store->db().query("PRAGMA journal_mode");
        QVERIFY(mode.next());
        QCOMPARE(mode.text(0), QStringLiteral("wal"));
        // These are the values a new database starts with. The site value test below relies on the
        // attempt limit being 3 when a change is refused.
        QCOMPARE(store->site().attemptLimit, 3);
        QCOMPARE(store->site().brokerTimeoutSeconds, 180);
        QCOMPARE(store->site().verifyHistory, 5);
    }

    void createRefusesAnExistingFileAndOpenAMissingOne() {
        Store::create(path);
        QVERIFY_THROWS_EXCEPTION(StoreError, Store::create(path));
        QVERIFY_THROWS_EXCEPTION(StoreError, Store::open(dir.filePath("missing.db")));
    }

    void openRefusesADatabaseFromANewerServer() {
        // Overwrites the version that create stored, so the file is valid except for claiming a
        // later schema.
        Store::create(path)->db().setSchemaVersion(999);
        // The exception's text matters here as well as its type, so it is caught by hand. If open
        // succeeds, QFAIL records the failure and returns from the test.
        try {
            Store::open(path);
            QFAIL("opened a newer database");
        } catch (const StoreError &e) {
            QVERIFY2(QString(e.what()).contains("newer than this server"), e.what());
        }
    }

    void openRefusesAFileThatInitDidNotMake() {
        { Database plain(path, true); }
        // The block above makes a database file without the setup that create does, and closes it
        // before open tries it.
        try {
            Store::open(path);
            QFAIL("opened a database without a key");
        } catch (const StoreError &e) {
            QVERIFY2(QString(e.what()).contains("no access-code key"), e.what());
        }
    }

    // The lookup value of a code depends on a key held by the database. It has to be repeatable
    // within one database to be searched for, yet differ between databases, so values from one are
    // no use in another.
    void eachDatabaseHasItsOwnLookupKey() {
        auto first = Store::create(path);
        auto second = Store::create(dir.filePath("second.db"));
        QVERIFY(first->hasher().lookup("SAMECODE") != second->hasher().lookup("SAMECODE"));
        QCOMPARE(first->hasher().lookup("SAMECODE"), first->hasher().lookup("SAMECODE"));
    }

    void codesAreNeverStoredInTheClear() {
        {
            // The inner block ends before the files are read, so the store is closed and the
            // committed rows are on disk.
            auto store = Store::create(path);
            makeHashingCheap(*store);
            Transaction transaction(store->db());
            Users(*store).add(sampleUser("CLEARACCESS1", "CLEARVERIFY#1"));
            transaction.commit();
        }
        QByteArray bytes;
        // In WAL mode committed rows can sit in the -wal file until they are copied to the main
        // one, so both are scanned. SQLite normally removes the -wal file on the last close, which
        // is why a file that does not open is skipped.
        for (const QString &file : {path, path + "-wal"}) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly))
                bytes += f.readAll();
        }
        QVERIFY(bytes.contains("SAMPLE,USER")); // the scan does see the rows
        for (const char *code : {"CLEARACCESS1", "CLEARVERIFY#1", "SIGNME1"})
            QVERIFY2(!bytes.contains(code), code);
    }

    void usersAreFoundByAccessCodeAndCheckedByVerifyCode() {
        auto store = Store::create(path);
        makeHashingCheap(*store);
        Transaction transaction(store->db());
        Users users(*store);
        const qint64 duz = users.add(sampleUser("FINDME1", "VERIFY#01"));
        QCOMPARE(users.findByAccessCode("FINDME1"), std::optional<qint64>(duz));
        QCOMPARE(users.findByAccessCode("FINDME2"), std::nullopt);
        QVERIFY(users.verifyCodeMatches(duz, "VERIFY#01"));
        QVERIFY(!users.verifyCodeMatches(duz, "VERIFY#02"));
        // An unknown user number gives false, the same result as a wrong code, and does not throw.
        QVERIFY(!users.verifyCodeMatches(duz + 1, "VERIFY#01"));
        QVERIFY(users.isAccessCode(duz, "FINDME1"));
        // The two codes are not interchangeable: the user's own verify code does not pass as the
        // access code.
        QVERIFY(!users.isAccessCode(duz, "VERIFY#01"));
        QVERIFY(users.holdsKey(duz, "PROVIDER"));
        QVERIFY(!users.holdsKey(duz, "KNPROGMODE"));
        QVERIFY(users.holdsOption(duz, "QXAM ANTICOAGULATION CONTEXT"));
        QVERIFY(!users.holdsOption(duz, "OTHER CONTEXT"));
    }

    void anAccessCodeBelongsToOneUser() {
        auto store = Store::create(path);
        makeHashingCheap(*store);
        Users users(*store);
        {
            Transaction transaction(store->db());
            users.add(sampleUser("TAKEN1", "VERIFY#01"));
            transaction.commit();
        }
        // The transaction is declared inside the try block, so the exception destroys it
        // uncommitted before the handler runs. The counts below then see only what the first
        // user's commit left.
        try {
            Transaction transaction(store->db());
            users.add(sampleUser("TAKEN1", "VERIFY#02"));
            QFAIL("a second user got the same access code");
        } catch (const StoreError &e) {
            QVERIFY2(QString(e.what()).contains("already in use"), e.what());
        }
        // The failed add's transaction left nothing behind.
        Query count = store->db().query("SELECT count(*) FROM users");
        QVERIFY(count.next());
        QCOMPARE(count.integer(0), 1);
        Query history = store->db().query("SELECT count(*) FROM verify_history");
        QVERIFY(history.next());
        // The single history row belongs to the first user: add records the initial verify code as
        // well, not just later changes.
        QCOMPARE(history.integer(0), 1);
    }

    void verifyHistoryKeepsTheLastCodes() {
        auto store = Store::create(path);
        makeHashingCheap(*store);
        Transaction transaction(store->db());
        Users users(*store);
        const qint64 duz = users.add(sampleUser("HISTORY1", "FIRST#001"));
        // Together with FIRST#001 from the add, these make six codes, one more than the five asked
        // about below.
        const QStringList later = {"SECOND#01", "THIRD#001", "FOURTH#01", "FIFTH#001", "SIXTH#001"};
        for (const QString &code : later)
            users.changeVerifyCode(duz, code, QDate(2030, 1, 1));
        QVERIFY(users.verifyCodeMatches(duz, "SIXTH#001"));
        QVERIFY(!users.verifyCodeMatches(duz, "FIFTH#001"));
        // Five back from the current one: the first code has dropped out.
        QVERIFY(!users.isRecentVerifyCode(duz, "FIRST#001", 5));
        for (const QString &code : later)
            QVERIFY2(users.isRecentVerifyCode(duz, code, 5), qPrintable(code));
        // The current code counts as one of the number asked for. Looking back 4 covers THIRD to
        // SIXTH, so SECOND#01 is recent at 5 but not at 4.
        QVERIFY(!users.isRecentVerifyCode(duz, "SECOND#01", 4));
        QCOMPARE(users.user(duz)->verifyExpires, std::optional(QDate(2030, 1, 1)));
    }

    void divisionsHaveOneDefault() {
        auto store = Store::create(path);
        makeHashingCheap(*store);
        Transaction transaction(store->db());
        Users users(*store);
        users.addDivision("NORTH", "500A");
        users.addDivision("MAIN", "500");
        NewUser user = sampleUser("DIVS1", "VERIFY#01");
        // The first station number listed becomes the default division, here 500A.
        user.stationNumbers = {"500A", "500"};
        const QList<Division> divisions = users.divisions(users.add(user));
        QCOMPARE(divisions.size(), 2);
        // MAIN comes back first although NORTH was both added and listed first. The default must
        // therefore be read from isDefault, never taken from the position in the list.
        QCOMPARE(divisions[0].name, QStringLiteral("MAIN"));
        QVERIFY(!divisions[0].isDefault);
        QCOMPARE(divisions[1].stationNumber, QStringLiteral("500A"));
        QVERIFY(divisions[1].isDefault);
        transaction.commit();

        NewUser stray = sampleUser("DIVS2", "VERIFY#01");
        stray.stationNumbers = {"999"};
        {
            // 999 is not a known division, so add throws, and the block ends without a commit. The
            // check on DIVS2 below shows that no half-added user remains, while DIVS1 was
            // committed earlier and stays.
            Transaction failing(store->db());
            QVERIFY_THROWS_EXCEPTION(StoreError, users.add(stray));
        }
        QCOMPARE(users.findByAccessCode("DIVS2"), std::nullopt);
        QCOMPARE(users.findByAccessCode("DIVS1").has_value(), true);
    }

    // Values are refused for several reasons: not a number, out of range, an unknown name, or in
    // conflict with another setting, as when the maximum verify length of 7 falls below the
    // minimum.
    void siteValuesAreCheckedAndKept_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("attempt limit") << "attempt_limit"
                                       << "5" << true;
        QTest::newRow("attempt limit, not a number") << "attempt_limit"
                                                     << "five" << false;
        QTest::newRow("attempt limit, zero") << "attempt_limit"
                                             << "0" << false;
        QTest::newRow("maximum below minimum") << "verify_max_length"
                                               << "7" << false;
        QTest::newRow("hash memory below argon2id's minimum") << "hash_memlimit"
                                                              << "1024" << false;
        QTest::newRow("unknown name") << "no_such_value"
                                      << "1" << false;
    }
    void siteValuesAreCheckedAndKept() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        {
            auto store = Store::create(path);
            Transaction transaction(store->db());
            // Set before the value under test and in the same transaction, to show that a refusal
            // does not undo earlier changes.
            store->setSiteValue("server_name", "KEPT");
            if (accepted) {
                store->setSiteValue(name, value);
                // Holds for the one accepted row, which sets attempt_limit to 5. Another accepted
                // row would need its own expected value here and after reopening.
                QCOMPARE(store->site().attemptLimit, 5);
            } else {
                QVERIFY_THROWS_EXCEPTION(StoreError, store->setSiteValue(name, value));
                QCOMPARE(store->site().attemptLimit, 3);
            }
            // A refused value changed nothing, so committing keeps exactly what was set before it.
            transaction.commit();
        }
        // The first store is closed by now, so these values are read from the file and not from
        // settings held in memory.
        const auto reopened = Store::open(path);
        QCOMPARE(reopened->site().attemptLimit, accepted ? 5 : 3);
        QCOMPARE(reopened->site().serverName, QStringLiteral("KEPT"));
    }

    void demoDataHasEachSignOnCase() {
        // Demo dates are worked out from the clock. With 10 March as today, the expired nurse's
        // verify code ran out on 9 March.
        Clock::setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        auto store = Store::create(path);
        Transaction transaction(store->db());
        const QList<DemoUser> demo = addDemoData(*store);
        transaction.commit();
        QCOMPARE(demo.size(), 5);
        Users users(*store);
        QHash<QString, qint64> duzOf;
        for (const DemoUser &user : demo) {
            // Each demo user is found the way a sign-on would find them, by access code, and the
            // number is kept by name for the checks that follow.
            const auto duz = users.findByAccessCode(user.accessCode);
            QVERIFY2(duz, qPrintable(user.name));
            QVERIFY(users.verifyCodeMatches(*duz, user.verifyCode));
            duzOf.insert(user.name, *duz);
        }
        QVERIFY(users.holdsKey(duzOf["PROVIDER,DEMO"], "KNPROGMODE"));
        QCOMPARE(users.user(duzOf["NURSE,EXPIRED"])->verifyExpires, std::optional(QDate(2026, 3, 9)));
        QCOMPARE(users.divisions(duzOf["PHARMACIST,TWODIV"]).size(), 2);
        QVERIFY(!users.holdsOption(duzOf["CLERK,NOCONTEXT"], "QXAM ANTICOAGULATION CONTEXT"));
        QVERIFY(users.holdsOption(duzOf["PROVIDER,DEMO"], "QXAM ANTICOAGULATION CONTEXT"));
        // The provider signs alone; the nurse's notes go to the provider for cosigning.
        QVERIFY(users.signatureCodeMatches(duzOf["PROVIDER,DEMO"], "PROVSIG1"));
        QVERIFY(!users.signatureCodeMatches(duzOf["PROVIDER,DEMO"], "NURSESIG2"));
        QVERIFY(!users.signatureCodeMatches(duzOf["CLERK,NOCONTEXT"], ""));
        Notes notes(*store);
        // Whether a cosigner is needed depends on the note's title and the user's own title, so
        // the same note gives different results for the nurse and the provider.
        QVERIFY(
            notes.cosignerRequired("ANTICOAGULATION INTERIM NOTE", users.user(duzOf["NURSE,DEMO"])->title));
        QVERIFY(!notes.cosignerRequired("ANTICOAGULATION INTERIM NOTE",
                                        users.user(duzOf["PROVIDER,DEMO"])->title));
        QCOMPARE(notes.defaultCosigner(duzOf["NURSE,DEMO"]), std::optional(duzOf["PROVIDER,DEMO"]));
        QCOMPARE(store->site().serverName, QStringLiteral("ANTICOAG-DEMO"));
    }

    // What the demo shows must read as one clinic's records: a dose change starts from the dose
    // the patient was taking, a schedule adds up to its weekly dose, and a patient's clinic has the
    // team list and the appointments that completing a visit there looks for.
    void demoDataAgreesWithItself() {
        Clock::setNow(QDateTime(QDate(2026, 12, 28), QTime(9, 0)));
        auto store = Store::create(path);
        Transaction transaction(store->db());
        addDemoData(*store);
        transaction.commit();

        // The dose figures are taken from the comment text itself, so these patterns must follow
        // the wording that the demo data uses.
        const QRegularExpression change(QStringLiteral("weekly dose from ([0-9.]+) mg to ([0-9.]+) mg"));
        const QRegularExpression rounded(QStringLiteral("rounded to ([0-9.]+) mg"));
        Query patients =
            store->db().query("SELECT patient_ien, clinic_ien FROM profiles ORDER BY patient_ien");
        int changes = 0;
        while (patients.next()) {
            const qint64 patient = patients.integer(0);
            const QString who = QString::number(patient);
            // Carried from entry to entry and updated only when an entry has a weekly dose. An
            // entry without one leaves the last known dose in place for the next comparison.
            QString dose; // the weekly dose of the entry before
            for (const FlowsheetEntry &e : AnticoagFile(*store).flowsheet(patient)) {
                const QString where = who + QStringLiteral(" on ") + e.inrDate.toString(Qt::ISODate);
                // Daily doses are separated by bars, so 5|5|5|5|5|5|5 has to match a weekly dose
                // of 35. The sum is compared with a tolerance because adding decimal fractions as
                // doubles may not be exact. Entries without a weekly dose are passed over.
                double days = 0;
                for (const QString &mg : e.dailyDoses.split(u'|'))
                    days += mg.toDouble();
                QVERIFY2(e.weeklyDose.isEmpty() || qFuzzyCompare(days, e.weeklyDose.toDouble()),
                         qPrintable(where));
                const QString text = e.comments.join(u' ');
                if (const QRegularExpressionMatch m = change.match(text); m.hasMatch()) {
                    ++changes;
                    const QRegularExpressionMatch r = rounded.match(text);
                    // The starting figure must equal the previous entry's weekly dose, unless the
                    // comment says that dose was rounded, in which case it must equal the rounded
                    // figure. These are text comparisons, so 35 and 35.0 would not match.
                    QCOMPARE(m.captured(1), r.hasMatch() ? r.captured(1) : dose);
                    QVERIFY2(m.captured(2) == e.weeklyDose, qPrintable(where));
                }
                if (!e.weeklyDose.isEmpty())
                    dose = e.weeklyDose;
            }
            const qint64 clinic = patients.integer(1);
            QVERIFY2(
                store->db().query("SELECT 1 FROM team_lists WHERE clinic_ien = ?1").bind(1, clinic).next(),
                qPrintable(who));
            // Counts the patient's appointments at clinics other than the one in the profile;
            // there must be none.
            Query elsewhere = store->db().query(
                "SELECT count(*) FROM appointments WHERE patient_ien = ?1 AND clinic_ien <> ?2");
            elsewhere.bind(1, patient).bind(2, clinic);
            QVERIFY(elsewhere.next());
            QVERIFY2(elsewhere.integer(0) == 0, qPrintable(who));
        }
        // Guards the loop itself. If the comment wording changed and the pattern stopped matching,
        // the dose change checks would be skipped without a failure.
        QVERIFY(changes > 0);
    }
};

QTEST_GUILESS_MAIN(TestServerStore)
#include "tst_server_store.moc"
