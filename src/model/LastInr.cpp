#include "LastInr.h"

#include "QXFn.h"
#include "WorkstationFormats.h"

#include <QRegularExpression>

QString InrNumberText(const QString &value) {
    QString number = value;
    if (number.contains(u'>'))
        number = number.mid(number.indexOf(u'>') + 1);
    if (number.contains(u'<'))
        number = number.mid(number.indexOf(u'<') + 1);
    return number;
}

TInrStanding LastInrStanding(const QString &value, const QString &goal) {
    if (value.startsWith(QLatin1String("  ")))
        return TInrStanding::Unchanged;
    if (value.contains(u'>') || value.contains(u'<'))
        return TInrStanding::OutOfGoal;
    const auto inr = WorkstationFormats::parseNumber(value);
    if (value.isEmpty() || goal.isEmpty() || !inr)
        return TInrStanding::Unchanged;
    const auto low = WorkstationFormats::parseNumber(Piece(goal, u'-', 1));
    const auto high = WorkstationFormats::parseNumber(Piece(goal, u'-', 2));
    if (!low || !high)
        return TInrStanding::Unchanged;
    return *inr > *high || *inr < *low ? TInrStanding::OutOfGoal : TInrStanding::InGoal;
}

std::optional<QDate> InrDate(const QString &text) {
    QString date = text.trimmed();
    const qsizetype cut = date.indexOf(QRegularExpression(QStringLiteral("[@ ]")));
    if (cut >= 0)
        date.truncate(cut);
    return WorkstationFormats::parseShortDate(date);
}

bool OutsideInrIsNewer(const QString &outsideDate, const QString &bannerDate) {
    if (bannerDate.isEmpty())
        return true;
    const auto outside = InrDate(outsideDate), banner = InrDate(bannerDate);
    return outside && banner && *outside > *banner;
}
