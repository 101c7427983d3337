/*
 * Reads the command line into a TSessionOptions, one argument at a time and without regard to
 * letter case. ParseSessionOptions handles the general switches and hands each argument on to
 * readTunnelSwitch as well, which fills the tunnel part. SessionPortNumber turns the port text
 * into a number separately, so the text itself stays as typed.
 */
#include "QXNetOptions.h"

#include "QXFn.h"

namespace {

bool is(const QString &text, QLatin1StringView word) {
    return text.compare(word, Qt::CaseInsensitive) == 0;
}

void readTunnelSwitch(TTunnelOptions &tunnel, const QString &argument) {
    const qsizetype equals = argument.indexOf(u'=');
    const QString name = equals < 0 ? argument : argument.left(equals);
    const QString value = equals < 0 ? QString() : argument.mid(equals + 1);
    // The test for secureNone lets the first tunnel kind win: after "PLINK", a later "SSH" matches
    // no branch and changes nothing.
    if (tunnel.secure == TSecure::secureNone && is(argument, QLatin1String("SSH")))
        tunnel.secure = TSecure::secureAttachmate;
    else if (tunnel.secure == TSecure::secureNone && is(argument, QLatin1String("PLINK")))
        tunnel.secure = TSecure::securePlink;
    else if (is(argument, QLatin1String("SSHHIDE")))
        tunnel.hide = true;
    else if (equals > 0 && is(name, QLatin1String("SSHPORT")))
        tunnel.port = value;
    else if (equals > 0 && is(name, QLatin1String("SSHUSER")))
        tunnel.user = value;
    else if (equals > 0 && is(name, QLatin1String("SSHPW")))
        tunnel.password = value;
}

} // namespace

TSessionOptions ParseSessionOptions(const QStringList &arguments) {
    TSessionOptions options;
    for (const QString &argument : arguments) {
        if (is(argument, QLatin1String("DEBUG")))
            options.debugMode = true;
        else if (is(argument, QLatin1String("SHOWRPCS")))
            options.showCalls = true;
        const QString name = Piece(argument, u'=', 1);
        const QString value = Piece(argument, u'=', 2);
        if (is(name, QLatin1String("S")) || is(name, QLatin1String("SERVER")))
            options.server = value;
        else if (is(name, QLatin1String("P")) || is(name, QLatin1String("PORT")))
            options.port = value;
        readTunnelSwitch(options.tunnel, argument);
    }
    return options;
}

int SessionPortNumber(const QString &port) {
    bool ok = false;
    const int number = port.trimmed().toInt(&ok);
    // Blanks around the number are allowed: " 9300 " gives 9300, but "93x" and an empty text give
    // 9200.
    return ok ? number : 9200;
}
