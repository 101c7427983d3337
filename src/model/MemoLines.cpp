/*
 * Splits a box's text into lines in two ways, which differ in the breaks they recognise and the
 * empty lines they drop at the end.
 */
#include "MemoLines.h"

#include <QRegularExpression>

QStringList MemoLines(const QString &text) {
    // The pair stands first, or "\r\n" would count as two breaks.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // split returns at least one element, so empty text ends as an empty list.
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList ProfileMemoLines(const QString &text) {
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}
