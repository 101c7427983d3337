// How access, verify and signature codes are kept: verify and signature codes as argon2id
// hashes, access codes as a keyed hash (BLAKE2b under a key of this database) so that sign-on
// finds the user by the code without the code ever being stored.
#pragma once

#include <QByteArray>
#include <QString>

struct HashCost {
    quint64 opsLimit;
    quint64 memLimit; // bytes
};

class CodeHasher {
public:
    static constexpr int LookupKeyBytes = 32;

    // Throws StoreError when the key has the wrong size or the cost is outside what argon2id takes.
    CodeHasher(const QByteArray &lookupKey, HashCost cost);

    static QByteArray newLookupKey();

    QByteArray lookup(const QString &code) const;
    bool sameLookup(const QByteArray &a, const QByteArray &b) const;

    QString hash(const QString &code) const;
    bool verify(const QString &storedHash, const QString &code) const;
    // Spends the time of one verification, so that an unknown access code answers no faster
    // than a wrong verify code.
    void spendVerifyTime(const QString &code) const;

private:
    QByteArray key;
    HashCost cost;
    QString decoyHash;
};
