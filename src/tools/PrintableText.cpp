/*
 * Cuts a message into lines, rewrites each one and joins them again. Because the breaks are taken
 * out before the escaping, they survive it, while a lone carriage return comes out as \x0D.
 */
#include "PrintableText.h"

#include <QStringList>

namespace {

bool isControl(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F);
}

QString printableLine(QStringView line) {
    // Measured on the raw text, before escaping: 255 control characters still fit and print as
    // 1020.
    const bool cut = line.size() > MostShownPerLine;
    QString shown;
    shown.reserve(MostShownPerLine + 3);
    for (const QChar c : line.left(MostShownPerLine)) {
        if (isControl(c))
            shown += QStringLiteral("\\x") +
                     QString::number(uint(c.unicode()), 16).toUpper().rightJustified(2, u'0');
        else
            shown += c;
    }
    if (cut)
        shown += QStringLiteral("...");
    return shown;
}

} // namespace

QString PrintableErrorText(const QString &message) {
    const QStringList lines =
        QString(message).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
    QStringList shown;
    for (qsizetype i = 0; i < lines.size() && i < MostShownLines; ++i)
        shown << printableLine(lines[i]);
    if (lines.size() > MostShownLines)
        shown << QStringLiteral("...");
    return shown.join(u'\n');
}
