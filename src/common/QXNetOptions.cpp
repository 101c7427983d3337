#include "QXNetOptions.h"

#include "QXFn.h"

namespace {
bool is(const QString &text, QLatin1StringView word) {
    return text.compare(word, Qt::CaseInsensitive) == 0;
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
    }
    return options;
}

int SessionPortNumber(const QString &port) {
    bool ok = false;
    const int number = port.trimmed().toInt(&ok);
    return ok ? number : 9200;
}
