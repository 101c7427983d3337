/*
 * Turns stored flowsheet entries and recent INR text into percentages and chart lines, keeping no
 * state between calls. The INR and goal parsers come first, and the percent-in-goal figure is
 * built on them: an entry whose text does not read is left out of the count instead of raising an
 * error. Both percentages end in one rounding helper that divides by the count, so each caller
 * handles a count of zero itself.
 */
#include "FlowsheetFigures.h"

#include "store/ClinicalDates.h"

#include "WorkstationFormats.h"

#include <QSet>

#include <algorithm>
#include <cmath>

// The ">" is cut before the "<", each with all that stands ahead of it, so "<0.8" is parsed as
// 0.8. A negative number is treated like unreadable text.
std::optional<double> FlowsheetFigures::inrNumber(const QString &reported) {
    QString text = reported;
    if (text.contains(u'>'))
        text = text.mid(text.indexOf(u'>') + 1);
    if (text.contains(u'<'))
        text = text.mid(text.indexOf(u'<') + 1);
    const auto value = RecordNumbers::parse(text);
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

std::optional<std::pair<double, double>> FlowsheetFigures::goalRange(const QString &goal) {
    const QStringList bounds = goal.split(u'-');
    // Exactly two pieces are needed, so "2.5" alone, "2-3-4" and a bound with a minus sign all
    // give no range.
    if (bounds.size() != 2)
        return std::nullopt;
    const auto low = RecordNumbers::parse(bounds[0]);
    const auto high = RecordNumbers::parse(bounds[1]);
    if (!low || !high)
        return std::nullopt;
    return std::pair(std::min(*low, *high), std::max(*low, *high));
}

namespace {

// Multiplying by 100.0 first keeps the division out of integers: 2 of 3 is 66.67 and gives 67. The
// whole must not be zero.
int roundedPercent(int part, int whole) {
    return int(std::lround(100.0 * part / whole));
}

} // namespace

FlowsheetFigures::Share FlowsheetFigures::percentInGoal(const QList<FlowsheetEntry> &entries,
                                                        const QString &currentGoal, QDate since,
                                                        bool stableOnly) {
    int inGoal = 0, count = 0;
    for (const FlowsheetEntry &e : entries) {
        if (e.inProgress || e.inrDate < since || (stableOnly && e.complex))
            continue;
        const auto value = inrNumber(e.inr);
        const auto goal = goalRange(e.inrGoal.isEmpty() ? currentGoal : e.inrGoal);
        // Such an entry counts neither for nor against, so it does not lower the percentage.
        if (!value || !goal)
            continue;
        ++count;
        if (*value >= goal->first && *value <= goal->second)
            ++inGoal;
    }
    return {count ? roundedPercent(inGoal, count) : 0, count};
}

std::optional<FlowsheetFigures::Share> FlowsheetFigures::showRate(const QList<FlowsheetEntry> &entries,
                                                                  QDate since) {
    int kept = 0, visits = 0;
    for (const FlowsheetEntry &e : entries) {
        if (e.inProgress || e.inrDate < since)
            continue;
        // Counted whether or not the visit has a readable INR, so this count can exceed that of
        // percentInGoal.
        ++visits;
        if (e.showCode != 3)
            ++kept;
    }
    if (!visits)
        return std::nullopt;
    return Share{roundedPercent(kept, visits), visits};
}

QStringList FlowsheetFigures::outsideInrLines(const QString &recentEntries) {
    struct Value {
        QDate date;
        QString text;
    };
    QList<Value> values;
    const QStringList pieces = recentEntries.split(u'^');
    // The list's own "^" leaves pieces 1 and 2 empty; each value and its date follow as a pair.
    for (qsizetype i = 2; i + 1 < pieces.size(); i += 2) {
        const QString value = pieces[i].trimmed();
        const auto date = WorkstationFormats::parseShortDate(pieces[i + 1]);
        if (value.isEmpty() || !date)
            continue;
        values.append({*date, value});
    }
    // Being stable, the sort leaves values of the same day in the order the list gave them.
    std::stable_sort(values.begin(), values.end(),
                     [](const Value &a, const Value &b) { return a.date > b.date; });
    QStringList out;
    QSet<QString> seen;
    for (const Value &v : values) {
        // The key compares the text, not the number: "2.1" twice on one day gives one line, "2.1"
        // and "2.10" give two.
        const QString key = v.date.toString(Qt::ISODate) + u'^' + v.text;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out << QStringLiteral("%1^%2^%3")
                   .arg(v.text, ClinicalDates::chartDayNumber(QDateTime(v.date, QTime(0, 0))),
                        WorkstationFormats::shortDate(v.date));
    }
    return out;
}
