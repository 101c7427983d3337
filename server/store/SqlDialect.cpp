/*
 * Turns SQL written for SQLite into text PostgreSQL accepts, with a character scan for parameters
 * and regular expressions for schema scripts. There is no SQL parser, so the patterns lean on how
 * the schema is written: keywords and types in upper case, column names in lower case. The schema
 * rewrites run in a fixed order, because one replacement changes what later patterns see, and the
 * numbered keys noted first get their sequences and triggers at the end.
 */
#include "SqlDialect.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

QByteArray SqlDialect::postgresParameters(const QByteArray &sql, int *count) {
    QByteArray out;
    out.reserve(sql.size());
    int highest = 0, next = 0;
    char quote = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        // A doubled quote, as in 'it''s ?', closes the quoted state and at once reopens it, so the
        // ? after it is still copied as text.
        if (quote) {
            if (c == quote)
                quote = 0;
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?') {
            qsizetype end = i + 1;
            while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9')
                ++end;
            // Bare marks are numbered 1, 2, 3 as they appear; "a = ?2 AND b = ?1" becomes "a = $2
            // AND b = $1" with a count of 2.
            const int number = end > i + 1 ? sql.mid(i + 1, end - i - 1).toInt() : ++next;
            highest = qMax(highest, number);
            out += '$' + QByteArray::number(number);
            i = end - 1;
        } else {
            out += c;
        }
    }
    if (count)
        *count = highest;
    return out;
}

QByteArray SqlDialect::postgresSchema(const QByteArray &script) {
    QString sql = QString::fromUtf8(script);
    static const QRegularExpression createTable(QStringLiteral("CREATE TABLE (\\w+) \\("));
    static const QRegularExpression ownKey(QStringLiteral("\\b(\\w+) INTEGER PRIMARY KEY( AUTOINCREMENT)?"));
    // Each table's own numbered key, found before the types change under it.
    QList<std::pair<QString, QString>> keys;
    for (auto tables = createTable.globalMatch(sql); tables.hasNext();) {
        const auto table = tables.next();
        qsizetype end = table.capturedEnd();
        // The match consumed the opening parenthesis, so depth starts at 1 and nested pairs are
        // passed over until the table's own closes.
        for (int depth = 1; end < sql.size() && depth > 0; ++end)
            depth += sql[end] == u'(' ? 1 : sql[end] == u')' ? -1 : 0;
        const QString body = sql.mid(table.capturedEnd(), end - table.capturedEnd());
        if (const auto key = ownKey.match(body); key.hasMatch())
            keys.append({table.captured(1), key.captured(1)});
    }
    // Must precede the general INTEGER replacement, which would hide these columns from the
    // pattern and leave AUTOINCREMENT, which PostgreSQL refuses.
    sql.replace(ownKey, QStringLiteral("\\1 BIGINT PRIMARY KEY"));
    sql.remove(QRegularExpression(QStringLiteral("\\s*WITHOUT ROWID")));
    sql.replace(QRegularExpression(QStringLiteral("\\bINTEGER\\b")), QStringLiteral("BIGINT"));
    sql.replace(QRegularExpression(QStringLiteral("\\bBLOB\\b")), QStringLiteral("BYTEA"));
    // Column names are lower case, types upper case: "text TEXT" is the column text of type TEXT.
    sql.replace(QRegularExpression(QStringLiteral("\\b([a-z_0-9]+) TEXT\\b")),
                QStringLiteral("\\1 TEXT COLLATE \"C\""));
    sql.replace(
        QRegularExpression(QStringLiteral("(REFERENCES \\w+(?: ?\\([^)]*\\))?(?: ON DELETE CASCADE)?)")),
        QStringLiteral("\\1 DEFERRABLE"));
    for (const auto &[table, column] : std::as_const(keys)) {
        // A new sequence has last_value 1 before anything is drawn, hence >= and not >: a first
        // row given 1 marks it used, and the next gets 2. A row given 7 makes 8 follow; a number
        // below last_value leaves the sequence alone.
        sql += QStringLiteral(
                   "\nCREATE SEQUENCE %1 OWNED BY %3.%4;\n"
                   "CREATE FUNCTION %2() RETURNS trigger LANGUAGE plpgsql AS $key$ BEGIN\n"
                   "    IF NEW.%4 IS NULL THEN NEW.%4 := nextval('%1');\n"
                   "    ELSIF NEW.%4 >= (SELECT last_value FROM %1) THEN PERFORM setval('%1', NEW.%4);\n"
                   "    END IF;\n"
                   "    RETURN NEW;\n"
                   "END $key$;\n"
                   "CREATE TRIGGER %2 BEFORE INSERT ON %3 FOR EACH ROW EXECUTE FUNCTION %2();\n")
                   .arg(postgresKeySequence(table, column), postgresKeyTrigger(table, column), table, column);
    }
    return sql.toUtf8();
}

QString SqlDialect::postgresKeySequence(const QString &table, const QString &column) {
    return table + u'_' + column + QStringLiteral("_seq");
}

QString SqlDialect::postgresKeyTrigger(const QString &table, const QString &column) {
    return table + u'_' + column + QStringLiteral("_key");
}
