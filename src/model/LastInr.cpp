/*
 * Judges an INR text against a goal range and compares the days of two INRs. A number or goal that
 * cannot be read leaves the standing Unchanged, and an unreadable date never beats a date the
 * banner shows.
 */
#include "LastInr.h"

#include "QXFn.h"
#include "WorkstationFormats.h"

#include <algorithm>

QString InrNumberText(const QString &value) {
    QString number = value;
    if (number.contains(u'>'))
        number = number.mid(number.indexOf(u'>') + 1);
    if (number.contains(u'<'))
        number = number.mid(number.indexOf(u'<') + 1);
    return number;
}

TInrStanding LastInrStanding(const QString &value, const QString &goal) {
    // Tested before the empty check, so a value of nothing but two blanks gives Unchanged and not
    // NoInr.
    if (value.startsWith(QLatin1String("  ")))
        return TInrStanding::Unchanged;
    if (value.contains(u'>') || value.contains(u'<'))
        return TInrStanding::OutOfGoal;
    if (value.trimmed().isEmpty())
        return TInrStanding::NoInr;
    const auto inr = RecordNumbers::parse(value);
    if (goal.isEmpty() || !inr)
        return TInrStanding::Unchanged;
    // For a goal of "2.0-3.0", 3.0 is in goal and 3.1 is not. A goal with only one bound is not
    // judged at all.
    const auto low = RecordNumbers::parse(PieceView(goal, u'-', 1));
    const auto high = RecordNumbers::parse(PieceView(goal, u'-', 2));
    if (!low || !high)
        return TInrStanding::Unchanged;
    return *inr > *high || *inr < *low ? TInrStanding::OutOfGoal : TInrStanding::InGoal;
}

std::optional<QDate> InrDate(const QString &text) {
    // The date ends where a time follows it, after "@" or a blank.
    const QStringView date = QStringView(text).trimmed();
    // Trimming came first because a leading blank would end the date at once. Without "@" or a
    // blank the search stops at the end and the whole text is parsed.
    const auto cut = std::find_if(date.cbegin(), date.cend(), [](QChar c) { return c == u'@' || c == u' '; });
    return WorkstationFormats::parseShortDate(date.first(cut - date.cbegin()));
}

bool OutsideInrIsNewer(const QString &outsideDate, const QString &bannerDate) {
    if (bannerDate.isEmpty())
        return true;
    const auto outside = InrDate(outsideDate), banner = InrDate(bannerDate);
    return outside && banner && *outside > *banner;
}
