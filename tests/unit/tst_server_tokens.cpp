// The store's side of single sign-on: the issuers' keys as the site gives them and the bindings of
// token identities to users. (The upgrade of a database from before single sign-on is a row of the
// schema steps' upgrade test.)
#include "store/Database.h"
#include "store/Store.h"
#include "store/TokenIssuers.h"
#include "store/Users.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

qint64 addUser(Store &store, const QString &name) {
    store.setSiteValue("hash_opslimit", "1");
    store.setSiteValue("hash_memlimit", "8192");
    NewUser user;
    user.record.name = name;
    user.accessCode = name.left(4) + "ACC1";
    user.verifyCode = "VERIFY#1";
    return Users(store).add(user);
}

const QDateTime At = QDateTime(QDate(2026, 12, 22), QTime(8, 0), Qt::UTC);

} // namespace

class TestServerTokens : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;

private slots:
    void init() { path = dir.filePath(QStringLiteral("%1.db").arg(QTest::currentTestFunction())); }

    void issuerKeys() {
        auto store = Store::create(path);
        Transaction transaction(store->db());
        const QByteArray first(32, 'a');
        const QByteArray second(32, 'b');
        store->setSiteValue("token_issuer_keys", QString::fromLatin1(first.toBase64()) + ",  " +
                                                     QString::fromLatin1(QByteArray(31, 'c').toBase64()) +
                                                     "\n" + QString::fromLatin1(second.toBase64()));
        // The key of the wrong size is passed over.
        QCOMPARE(TokenIssuers(*store).issuerKeys(), (QList<QByteArray>{first, second}));
        store->setSiteValue("token_issuer_keys", "");
        QVERIFY(TokenIssuers(*store).issuerKeys().isEmpty());
    }

    void bindingReplacesAnEarlierOne() {
        auto store = Store::create(path);
        Transaction transaction(store->db());
        const qint64 first = addUser(*store, "FIRST,USER");
        const qint64 second = addUser(*store, "SECOND,USER");
        TokenIssuers issuers(*store);
        QCOMPARE(issuers.boundUser("S-1-5-7"), std::nullopt);
        issuers.bind("S-1-5-7", first, "first@site", At);
        QCOMPARE(issuers.boundUser("S-1-5-7"), first);
        issuers.bind("S-1-5-7", second, "second@site", At);
        QCOMPARE(issuers.boundUser("S-1-5-7"), second);
        QCOMPARE(issuers.boundUser("S-1-5-8"), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestServerTokens)
#include "tst_server_tokens.moc"
