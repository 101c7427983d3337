/*
 * Stateless rules that check a reminder, interpret the server's "^"-separated answers and compose
 * the draw and complication texts.
 */
#include "VisitServices.h"

#include "ProfileFiling.h"
#include "QXFn.h"
#include "WorkstationFormats.h"

#include <algorithm>

// Lines holding only blanks count as no text, as does an empty list. The text is checked before
// the date, so when both are wrong NoText is reported.
TReminderProblem ReminderProblem(const QStringList &lines, QDate date, QDate today) {
    if (std::all_of(lines.begin(), lines.end(), [](const QString &line) { return line.trimmed().isEmpty(); }))
        return TReminderProblem::NoText;
    if (date <= today)
        return TReminderProblem::NotInFuture;
    return TReminderProblem::None;
}

QStringList PendingConsultLines(const QStringList &answer) {
    if (answer.isEmpty() || answer.first() == QLatin1String("0"))
        return {};
    return answer;
}

QString ConsultIdOf(const QString &line) {
    return Piece(line, u'^', 2);
}

QString ConsultTextOf(const QString &line) {
    return Piece(line, u'^', 1);
}

bool ConsultCompleted(const QString &answer) {
    return answer == QLatin1String("1");
}

// `section` counts from 0, so this keeps everything after the first "^", later ones included:
// "0^Closed^by clinic" gives "Closed^by clinic". OrderRefusal takes the second piece alone.
QString ConsultRefusalReason(const QString &answer) {
    return Piece(answer, u'^', 1) == QLatin1String("0") ? answer.section(u'^', 1) : QString();
}

QString OrderDrawText(QDate drawDate, bool timeShown, QTime time) {
    QString text = WorkstationFormats::shortDate(drawDate);
    // Hours and minutes alone would make 2:30 PM an early morning draw: the mark goes too, as
    // with the next draw on the profile.
    if (timeShown)
        text += u'@' + AppointmentTimeText(WorkstationFormats::longTime(time));
    return text;
}

// A refusal is told by the optional holding a value, not by its text, which may be empty when no
// reason came along.
std::optional<QString> OrderRefusal(const QString &firstLine) {
    if (Piece(firstLine, u'^', 1) != QLatin1String("0"))
        return std::nullopt;
    return Piece(firstLine, u'^', 2);
}

QString ComplicationReportText(const QString &complications, QDate today, const QString &providerShortName) {
    return complications + QStringLiteral("^         entered: ") + WorkstationFormats::shortDate(today) +
           QStringLiteral(" -") + providerShortName;
}
