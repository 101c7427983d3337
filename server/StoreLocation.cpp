/*
 * Picks the store's location from the command line, the environment or a file, and turns a
 * location into text that can be shown.
 */
#include "StoreLocation.h"

#include "store/Database.h"

#include <QFile>

#include <libpq-fe.h>

QString storeLocation(const QCommandLineParser &parser) {
    const QString given = parser.isSet("db") ? parser.value("db") : qEnvironmentVariable("ANTICOAG_DB");
    if (!given.startsWith(u'@'))
        return given;
    QFile file(given.mid(1));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Trimming drops the line end, which would otherwise become part of the location.
    return QString::fromUtf8(file.readLine()).trimmed();
}

QString describeStore(const QString &location) {
    if (!Database::isPostgreSQL(location))
        return location;
    // Only dbname and host are copied out of the parsed options. If parsing fails, both stay empty
    // and the wording for defaults is used.
    QString database, host;
    if (PQconninfoOption *options = PQconninfoParse(location.toUtf8().constData(), nullptr)) {
        for (PQconninfoOption *o = options; o->keyword; ++o) {
            if (o->val && qstrcmp(o->keyword, "dbname") == 0)
                database = QString::fromUtf8(o->val);
            if (o->val && qstrcmp(o->keyword, "host") == 0)
                host = QString::fromUtf8(o->val);
        }
        PQconninfoFree(options);
    }
    return QStringLiteral("PostgreSQL database %1 on %2")
        .arg(database.isEmpty() ? QStringLiteral("(the user's own)") : database,
             host.isEmpty() ? QStringLiteral("the local server") : host);
}
