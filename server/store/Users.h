// The users of the clinical server: who they are, how their codes are checked and changed, and
// which keys, options and divisions they hold.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Store;

struct UserRecord {
    qint64 duz = 0;
    QString name;         // "FAMILY,GIVEN"
    QString standardName; // "Given Family"
    QString title;
    QString serviceSection;
    QString language;
    int dtimeSeconds = 300;
    QString kpid;
    std::optional<QDate> verifyExpires; // none: never expires
    std::optional<QDateTime> lastSignOn;
};

struct Division {
    qint64 ien = 0;
    QString name;
    QString stationNumber;
    bool isDefault = false;
};

// What adding a user takes; demo data and tests use it.
struct NewUser {
    UserRecord record;
    QString accessCode;
    QString verifyCode;
    QString signatureCode; // empty: none yet
    QStringList keys;
    QStringList options;
    QStringList stationNumbers; // divisions; the first is the default
};

class Users {
public:
    explicit Users(Store &store) : store(store) {}

    // The user whose access code this is. Takes as long as a verify-code check when there is none.
    std::optional<qint64> findByAccessCode(const QString &accessCode);
    std::optional<UserRecord> user(qint64 duz);

    bool verifyCodeMatches(qint64 duz, const QString &verifyCode);
    // False for a user who has no signature code yet.
    bool signatureCodeMatches(qint64 duz, const QString &signatureCode);
    // Up to `count` users whose names sort at or after `from`, in name order.
    QList<UserRecord> byNameFrom(const QString &from, int count);
    bool isAccessCode(qint64 duz, const QString &code);
    // True when code is one of the user's last `count` verify codes, the current one included.
    bool isRecentVerifyCode(qint64 duz, const QString &code, int count);
    void changeVerifyCode(qint64 duz, const QString &verifyCode, std::optional<QDate> expires);

    bool holdsOption(qint64 duz, const QString &option);
    bool holdsKey(qint64 duz, const QString &key);
    QList<Division> divisions(qint64 duz);
    void recordSignOn(qint64 duz, const QDateTime &when);

    qint64 addDivision(const QString &name, const QString &stationNumber);
    // Throws StoreError when the access code is already someone's.
    qint64 add(const NewUser &user);

private:
    Store &store;
};
