// The clinic workload queries of the "Utilities" page as the tool reads them: the percent-in-goal
// answer and its heading, the 45-day load as days for its chart, the lost-to-follow-up list, and
// the report a shown result is printed with.
#pragma once

#include "LetterFields.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct TClinicPercentInGoal {
    QString percent; // empty when the clinic had no activity over the days asked
    QStringList notAtGoal;
};

// Nothing when the server answered no lines at all.
std::optional<TClinicPercentInGoal> ParseClinicPercentInGoalAnswer(const QStringList &lines);
// "CLINIC: 67% Last 30 days." or "CLINIC: No Activity Last 30 days."
QString ClinicPercentInGoalHeading(const QString &ClinicName, const TClinicPercentInGoal &answer,
                                   const QString &days);

QString ClinicLoadHeading(const QString &ClinicName);
QString LostToFollowUpHeading(const QString &ClinicName);
// The server's lines, or the one line that says nobody is lost.
QStringList LostToFollowUpLines(const QStringList &lines);

struct TClinicLoadDay {
    QDate date;
    int patients = 0;
    bool operator==(const TClinicLoadDay &) const = default;
};

// Every day from the first to the last day the load lines name, a day without a line counting no
// patients. A line reads as its first word, a short date, and its last word, the number of
// patients; lines that do not read so are shown but not charted.
QList<TClinicLoadDay> ClinicLoadDays(const QStringList &lines);

// A shown result for the report engine: the workload report file in the clinic's report folder.
TLetterReport WorkloadReport(const QString &ReportFolder, const QString &clinic, const QString &heading,
                             const QString &caption, const QStringList &lines, QDate printed);
