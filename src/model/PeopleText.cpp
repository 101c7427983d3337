/*
 * Joins the memo lines in one pass, adding only punctuation a line lacks; an empty memo leaves
 * both results empty.
 */
#include "PeopleText.h"

TPeopleText BuildPeopleText(const QStringList &memoLines) {
    TPeopleText result;
    for (qsizetype i = 0; i < memoLines.size(); ++i) {
        QString line = memoLines[i];
        const bool last = i == memoLines.size() - 1;
        if (!last) {
            if (!line.endsWith(u','))
                line += u',';
            line += u' ';
        } else {
            // A lone line gets no ampersand: "Ann" becomes just "Ann."
            if (memoLines.size() > 1 && !line.startsWith(u'&'))
                line.prepend(QStringLiteral(" & "));
            if (!line.endsWith(u'.'))
                line += u'.';
        }
        result.PeopleList << line;
        result.PeopleText += line;
    }
    return result;
}
