/*
 * Takes the next-draw line off a past entry's comments before they are edited and writes it back
 * below the audit lines when the edit is applied. SplitNextDrawLine works on a copy and looks only
 * at the last line or two. AuditLines puts KeptNextDrawLine after the "Edited by" line,
 * EditedComments appends those lines to the panel's, and EditLogSubscripts numbers that same list.
 * The filed lines and the ones the row keeps therefore agree as long as both come from the same
 * TEntryEdit, Now included.
 */
#include "PastEntryEdits.h"

#include "QXFn.h"
#include "WorkstationFormats.h"

namespace {

QString firstWord(const QString &line) {
    return Piece(line, u' ', 1);
}

// The match is exact and case-sensitive on the text before the first blank: "Next draw: Monday"
// matches, "Next: Monday" does not.
bool isNextDrawLine(const QString &line) {
    const QString word = firstWord(line);
    return word == QStringLiteral("Next") || word == QStringLiteral("Missed");
}

} // namespace

TNextDrawSplit SplitNextDrawLine(const QStringList &commentLines) {
    // The flowsheet stands "none" for an entry without comment lines; it is no next draw.
    if (commentLines == QStringList{QStringLiteral("none")})
        return {};
    TNextDrawSplit split{commentLines, QString()};
    if (split.comments.isEmpty())
        return split;
    const QString last = split.comments.constLast();
    if (last.trimmed().isEmpty()) {
        // The empty line an earlier edit wrote where it kept no next draw.
        split.comments.removeLast();
    } else if (isNextDrawLine(last)) {
        split.nextDrawLine = split.comments.takeLast();
    } else if (firstWord(last) == QStringLiteral("Edited")) {
        // An audit line may close the comments, with the next-draw line just above it.
        const qsizetype before = split.comments.size() - 2;
        // With "Stable", "Next draw: Monday", "Edited by: X" the size is 3 and before is 1, so the
        // middle line is taken and the audit line stays. A lone audit line gives -1, which the
        // check keeps from being used as an index.
        if (before >= 0 && isNextDrawLine(split.comments.at(before)))
            split.nextDrawLine = split.comments.takeAt(before);
    } else {
        // The prefix lets a later split recognise the line by its first word, so it is not
        // prefixed twice.
        split.nextDrawLine = QStringLiteral("Next draw: ") + split.comments.takeLast();
    }
    return split;
}

QStringList AuditLines(const TEntryEdit &edit) {
    const QString today = WorkstationFormats::shortDate(edit.Now.date());
    QStringList lines;
    if (edit.RemoveComplications)
        lines << QStringLiteral("Complication entry deleted by: ") + edit.ProviderShortName +
                     QStringLiteral(" on ") + today;
    if (edit.DeleteEntry) {
        lines << QStringLiteral("Entry deleted by: ") + edit.ProviderShortName + QStringLiteral(" on ") +
                     today;
    } else {
        lines << QStringLiteral("Edited by: ") + edit.ProviderShortName + QStringLiteral(" - ") + today +
                     u' ' + WorkstationFormats::longTime(edit.Now.time());
        // Appended even when empty. SplitNextDrawLine drops that empty line next time; without it
        // the "Edited" line would come last and a user comment beginning with "Next" could be
        // taken from above it.
        lines << edit.KeptNextDrawLine;
    }
    return lines;
}

QStringList EditedComments(const TEntryEdit &edit) {
    return edit.Comments + AuditLines(edit);
}

QList<QPair<QString, QString>> EditLogSubscripts(const TEntryEdit &edit) {
    const QStringList comments = EditedComments(edit);
    QList<QPair<QString, QString>> subscripts{
        {QStringLiteral("0"), edit.PatientIEN},
        {QStringLiteral("1"), edit.EntryNumber},
        {QStringLiteral("2"), WorkstationFormats::shortDate(edit.Date)},
        {QStringLiteral("3"), edit.Inr},
        {QStringLiteral("4"), edit.PatientNotice},
        {QStringLiteral("5"), edit.WeeklyDose},
        {QStringLiteral("6"), edit.ProviderIEN},
        {QStringLiteral("7"), QString::number(comments.size())},
    };
    // The eight fixed rows come first, so the size before each append is the next subscript: two
    // comment lines put "2" under "7" and go out as "8" and "9".
    for (const QString &line : comments)
        subscripts.append({QString::number(subscripts.size()), line});
    return subscripts;
}

QString EditLogComplicationParameter(const TEntryEdit &edit) {
    return edit.RemoveComplications ? QStringLiteral("0") : QString();
}
