#include "ClinicWorkload.h"

#include "WorkstationFormats.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A garbled answer naming dates years apart would otherwise ask the chart for thousands of bars.
constexpr int MostChartedDays = 366;

} // namespace

std::optional<TClinicPercentInGoal> ParseClinicPercentInGoalAnswer(const QStringList &lines) {
    if (lines.isEmpty())
        return std::nullopt;
    return TClinicPercentInGoal{lines.first().trimmed(), lines.mid(1)};
}

QString ClinicPercentInGoalHeading(const QString &ClinicName, const TClinicPercentInGoal &answer,
                                   const QString &days) {
    const QString figure =
        answer.percent.isEmpty() ? QStringLiteral("No Activity") : answer.percent + QStringLiteral("%");
    return ClinicName + QStringLiteral(": ") + figure + QStringLiteral(" Last ") + days +
           QStringLiteral(" days.");
}

QString ClinicLoadHeading(const QString &ClinicName) {
    return ClinicName + QStringLiteral(": Forty-five Day Clinic Load");
}

QString LostToFollowUpHeading(const QString &ClinicName) {
    return ClinicName + QStringLiteral(": Patients Lost to Follow-Up");
}

QStringList LostToFollowUpLines(const QStringList &lines) {
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            return lines;
    return {QStringLiteral("No patient lost to follow-up noted")};
}

QList<TClinicLoadDay> ClinicLoadDays(const QStringList &lines) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QMap<QDate, int> counted;
    for (const QString &line : lines) {
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        if (words.size() < 2)
            continue;
        const auto date = WorkstationFormats::parseShortDate(words.first());
        bool whole = false;
        const int patients = words.last().toInt(&whole);
        if (date && whole && patients >= 0)
            counted[*date] += patients;
    }
    QList<TClinicLoadDay> days;
    if (counted.isEmpty())
        return days;
    const QDate last = std::min(counted.lastKey(), counted.firstKey().addDays(MostChartedDays - 1));
    for (QDate day = counted.firstKey(); day <= last; day = day.addDays(1))
        days.append({day, counted.value(day)});
    return days;
}

TLetterReport WorkloadReport(const QString &ReportFolder, const QString &clinic, const QString &heading,
                             const QString &caption, const QStringList &lines, QDate printed) {
    TLetterReport report{ReportFolder + QStringLiteral("Workload.rav"), QStringLiteral("Workload"), true, {}};
    report.fields[QStringLiteral("clinic")] = clinic;
    report.fields[QStringLiteral("heading")] = heading;
    report.fields[QStringLiteral("caption")] = caption;
    report.fields[QStringLiteral("lines")] = lines.join(u'\n');
    report.fields[QStringLiteral("TDate")] = LetterDate(printed);
    return report;
}
