/*
 * Hashes and checks sign-on codes with libsodium. An access code goes through lookup, which gives
 * the same bytes each time under one key and can therefore be searched for; other codes go through
 * hash and verify, where a random salt rules out such a search. The constructor checks the key and
 * cost first, then prepares the decoy hash that spendVerifyTime needs.
 */
#include "CodeHash.h"

#include "Database.h"

#include <sodium.h>

namespace {

// sodium_init may be called repeatedly; only a negative result is a failure.
void ensureSodium() {
    if (sodium_init() < 0)
        throw StoreError("libsodium could not be initialised");
}

} // namespace

CodeHasher::CodeHasher(const QByteArray &lookupKey, HashCost cost) : key(lookupKey), cost(cost) {
    ensureSodium();
    if (key.size() != LookupKeyBytes)
        throw StoreError("the access-code key of the database is damaged");
    if (cost.opsLimit < crypto_pwhash_OPSLIMIT_MIN || cost.opsLimit > crypto_pwhash_OPSLIMIT_MAX ||
        cost.memLimit < crypto_pwhash_MEMLIMIT_MIN || cost.memLimit > crypto_pwhash_MEMLIMIT_MAX)
        throw StoreError(
            QStringLiteral("the site's code hashing cost (operations %1, memory %2 bytes) is outside "
                           "what argon2id accepts")
                .arg(cost.opsLimit)
                .arg(cost.memLimit)
                .toStdString());
    // Made at the site's own cost, so checking against it takes as much work as checking a hash
    // made at that cost.
    decoyHash = hash(QStringLiteral("decoy"));
}

// Static, so it can run before any CodeHasher exists and has to initialise the library itself.
// With a different key, stored lookups no longer match their codes.
QByteArray CodeHasher::newLookupKey() {
    ensureSodium();
    QByteArray fresh(LookupKeyBytes, Qt::Uninitialized);
    randombytes_buf(fresh.data(), size_t(fresh.size()));
    return fresh;
}

QByteArray CodeHasher::lookup(const QString &code) const {
    const QByteArray utf8 = code.toUtf8();
    QByteArray out(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(out.data()), size_t(out.size()),
                       reinterpret_cast<const unsigned char *>(utf8.constData()), quint64(utf8.size()),
                       reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()));
    return out;
}

// sodium_memcmp takes a single length and its time does not depend on where the bytes differ, so
// the sizes are compared first.
bool CodeHasher::sameLookup(const QByteArray &a, const QByteArray &b) const {
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QString CodeHasher::hash(const QString &code) const {
    const QByteArray utf8 = code.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), cost.opsLimit,
                          size_t(cost.memLimit)) != 0)
        throw StoreError("hashing a code ran out of memory");
    return QString::fromLatin1(out);
}

// The salt and cost are read from the stored hash itself, so hashes made under an earlier cost
// still verify. An empty hash, or one too long to leave room for its terminating zero, fails
// without any hashing.
bool CodeHasher::verify(const QString &storedHash, const QString &code) const {
    const QByteArray stored = storedHash.toLatin1();
    const QByteArray utf8 = code.toUtf8();
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

void CodeHasher::spendVerifyTime(const QString &code) const {
    (void)verify(decoyHash, code);
}
