/*
 * Turns a server name into the address text to display, returning address text at once and
 * otherwise running one host lookup whose callback is turned into a plain return value by a local
 * event loop.
 */
#include "Rpcnet.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QScopeGuard>

bool IsAddressText(const QString &name) {
    for (const QChar c : name) {
        const bool addressCharacter =
            c == u'.' || c == u':' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
        if (!addressCharacter)
            return false;
    }
    return true;
}

QString AddressDisplayText(const QString &name) {
    if (IsAddressText(name))
        return name;

    // One lookup at a time: a second window message that asks while the first waits is told so.
    static bool lookupRunning = false;
    if (lookupRunning)
        return QStringLiteral("Call in Progress");
    lookupRunning = true;
    const auto finished = qScopeGuard([] { lookupRunning = false; });

    QEventLoop loop;
    std::optional<QHostInfo> answer;
    QHostInfo::lookupHost(name, &loop, [&](const QHostInfo &info) {
        answer = info;
        loop.quit();
    });
    // The loop is entered only while the answer is outstanding: quit() has no effect on a loop
    // that is not running yet, so waiting after an early answer would not end.
    if (!answer)
        loop.exec();
    if (!answer || answer->error() == QHostInfo::UnknownError)
        return QStringLiteral("Error in GetHostByName");
    if (answer->error() == QHostInfo::NoError)
        for (const QHostAddress &address : answer->addresses())
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                return address.toString();
    return QStringLiteral("Unknown!");
}
