// The services around a visit as plain rules: the reminder panel's checks, pending consult lines,
// the lab order's draw date, the answer of an order and the text of a complication report.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// Why the reminder cannot be set: no text, or a date that is not later than today.
enum class TReminderProblem { None, NoText, NotInFuture };
TReminderProblem ReminderProblem(const QStringList &lines, QDate date, QDate today);

// "QXAMX CONSULT": the pending consult lines; none when the answer is empty or its first line is "0".
QStringList PendingConsultLines(const QStringList &answer);
// The consult a line names (piece 2) and what the user reads of it (piece 1).
QString ConsultIdOf(const QString &line);
QString ConsultTextOf(const QString &line);
// "QXAM CONCOMP": completed only when the whole answer is "1"; otherwise the server's reason, when
// it gave one after "0^".
bool ConsultCompleted(const QString &answer);
QString ConsultRefusalReason(const QString &answer);

// The draw an order is for: the short date, and "@" with the hours, minutes and AM/PM mark of the
// appointment time when it is shown.
QString OrderDrawText(QDate drawDate, bool timeShown, QTime time);
// "QXAM ORDER": the reason when piece 1 of the first line is "0".
std::optional<QString> OrderRefusal(const QString &firstLine);

// What "QXAM3 COMPENT" files: the complications, then who entered them on which day.
QString ComplicationReportText(const QString &complications, QDate today, const QString &providerShortName);
