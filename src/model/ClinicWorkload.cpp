#include "ClinicWorkload.h"

#include "WorkstationFormats.h"

#include <QMap>

#include <algorithm>
#include <utility>

namespace {

// A garbled answer naming dates years apart would otherwise ask the chart for thousands of bars.
constexpr int MostChartedDays = 366;

// The blanks between a load line's words: any Unicode space or separator, or a tab, line feed,
// vertical tab, form feed or carriage return.
bool isBlank(QChar c) {
    if (c.unicode() < 128)
        return c == u' ' || (c.unicode() >= 9 && c.unicode() <= 13);
    switch (c.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// The first and the last of a line's words, the day and its count; nothing for a line of fewer
// than two. The words between them are never read, so none of them is copied.
std::optional<std::pair<QStringView, QStringView>> firstAndLastWords(QStringView line) {
    qsizetype begin = 0, end = line.size();
    while (begin < end && isBlank(line[begin]))
        ++begin;
    while (end > begin && isBlank(line[end - 1]))
        --end;
    qsizetype firstEnd = begin;
    while (firstEnd < end && !isBlank(line[firstEnd]))
        ++firstEnd;
    if (firstEnd == end)
        return std::nullopt;
    qsizetype lastBegin = end;
    while (!isBlank(line[lastBegin - 1]))
        --lastBegin;
    return std::pair{line.sliced(begin, firstEnd - begin), line.sliced(lastBegin, end - lastBegin)};
}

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
    QMap<QDate, int> counted;
    for (const QString &line : lines) {
        const auto words = firstAndLastWords(line);
        if (!words)
            continue;
        const auto date = WorkstationFormats::parseShortDate(words->first);
        bool whole = false;
        const int patients = words->second.toInt(&whole);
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
