/*
 * Judges typed INR and HCT values and places them by date. IsLabValueText accepts partial input
 * while a value is being typed, whereas InrPlausibility parses the whole text and grades it. The
 * two place functions compare calendar dates only. Nothing here keeps state, so the functions can
 * be called in any order.
 */
#include "OutsideLabEntry.h"

#include "WorkstationFormats.h"

#include <algorithm>

bool IsLabValueText(const QString &text, int decimals) {
    const qsizetype point = text.indexOf(WorkstationFormats::decimalSeparator());
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    auto digitsOnly = [](const QString &part) {
        return std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
    };
    // A second separator lands in the fraction and fails the digit test, as does a sign. With
    // decimals 1, "41." and ".5" pass and "41.25" fails; with decimals 0 even a bare trailing
    // separator fails.
    return digitsOnly(whole) && digitsOnly(fraction) && fraction.size() <= decimals &&
           (point < 0 || decimals > 0);
}

namespace {

constexpr double LowestUsualInr = 0.8;
constexpr double HighestUsualInr = 10;

} // namespace

TInrPlausibility InrPlausibility(const QString &typedInr) {
    if (typedInr.isEmpty())
        return TInrPlausibility::Plausible;
    const auto value = WorkstationFormats::parseTypedNumber(typedInr);
    // This comes before the range test because 0 and negative numbers also lie below 0.8 and would
    // otherwise only be asked about. The limits themselves are plausible: 0.8 and 10 pass, 10.5 is
    // unusual.
    if (!value || *value <= 0)
        return TInrPlausibility::Refused;
    return *value < LowestUsualInr || *value > HighestUsualInr ? TInrPlausibility::Unusual
                                                               : TInrPlausibility::Plausible;
}

QString UnusualInrQuestion(const QString &typedInr) {
    return QStringLiteral("INR ") + typedInr + QStringLiteral(" is outside ") +
           RecordNumbers::toWorkstation(QString::number(LowestUsualInr)) + u'-' +
           QString::number(HighestUsualInr) + QStringLiteral(". Is it right?");
}

bool IsLocationChar(QChar c) {
    return c == u' ' || c == u',' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
           (c >= u'a' && c <= u'z');
}

QString LocationText(QString text) {
    return text.replace(u'\n', u' ').remove(u'\r');
}

bool IsLabPhoneChar(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'(' || c == u')' || c == u'-' || c == u'X' || c == u'x';
}

TOutsideInrPlace OutsideInrPlace(QDate outsideDate, std::optional<QDate> priorInrDate) {
    return !priorInrDate || outsideDate >= *priorInrDate ? TOutsideInrPlace::Banner
                                                         : TOutsideInrPlace::AskHistorical;
}

TOutsideHctPlace OutsideHctPlace(QDate outsideDate, std::optional<QDate> lastHctDate) {
    return lastHctDate && *lastHctDate > outsideDate ? TOutsideHctPlace::AskReplace
                                                     : TOutsideHctPlace::LastHct;
}
