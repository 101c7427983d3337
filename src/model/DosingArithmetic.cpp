/*
 * Converts day doses between tablets and milligrams and between values and box texts, and checks
 * them against the daily maximum. A box's text comes in through DayValue, is worked on as float,
 * and goes out through FloatText, or through DayBoxChangeRule and TotalText, which share
 * withThousands. SeedMilligrams and PillStrengthIndex take record-form text and convert it to the
 * workstation's form before it is shown or compared.
 */
#include "DosingArithmetic.h"

#include "WorkstationFormats.h"

#include <cmath>

namespace {

// Fixed decimals with the workstation's thousands separator, rounded half away from zero.
QString withThousands(double value, int decimals) {
    const QString plain = QString::number(value, 'f', decimals);
    const qsizetype point = plain.indexOf(RecordNumbers::decimalPoint);
    QString whole = point < 0 ? plain : plain.left(point);
    const QString fraction = point < 0 ? QString() : plain.mid(point + 1);
    const bool negative = whole.startsWith(u'-');
    // The sign comes off first so that only digits are counted; otherwise "-123" would get a
    // separator right after the minus.
    if (negative)
        whole.remove(0, 1);
    // Working from the right keeps the remaining positions valid: 1234567 gets its separators at
    // 4, then at 1.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, WorkstationFormats::thousandsSeparator());
    QString text = (negative ? QStringLiteral("-") : QString()) + whole;
    if (decimals > 0)
        text += WorkstationFormats::decimalSeparator() + fraction;
    return text;
}

} // namespace

QString FloatText(float value) {
    return RecordNumbers::toWorkstation(QString::number(double(value), 'g', 15));
}

float DayValue(const QString &text) {
    QString plain = text;
    // DayBoxChangeRule can itself put thousands separators into a box, so they have to come out
    // before the text is read back.
    plain.remove(WorkstationFormats::thousandsSeparator());
    return float(WorkstationFormats::parseTypedNumber(plain).value_or(0));
}

float MilligramsOf(float tablets, float pillStrength) {
    return tablets * pillStrength;
}

float TabletsOf(float milligrams, float pillStrength) {
    return pillStrength > 0 ? milligrams / pillStrength : 0.0f;
}

TDayBoxText DayBoxChangeRule(const QString &text) {
    if (text.isEmpty())
        return {QStringLiteral("0"), true};
    const qsizetype point = text.indexOf(WorkstationFormats::decimalSeparator());
    // Fewer than two decimals stay as typed, so a number still being entered is not rewritten.
    if (point < 0 || text.size() - point - 1 < 2)
        return {text, false};
    const double value = double(DayValue(text));
    // With a point as separator, "1.20000004768372" becomes "1.20", while "2.04" becomes "2"
    // because its first decimal is 0.
    const bool firstDecimalIsZero = text.at(point + 1) == u'0';
    return {withThousands(value, firstDecimalIsZero ? 0 : 2), false};
}

float WeekSum(const TWeekDoses &days) {
    float sum = 0;
    for (float day : days)
        sum += day;
    return sum;
}

QString TotalText(float sum) {
    // Rounding to cents first removes single-precision noise before the decimals are chosen: 7.05
    // gives 705 and d = 5, hence two decimals, and 7.5 gives 750 and d = 50, hence one.
    const double cents = std::round(double(sum) * 100.0);
    const int d = int(std::fmod(std::fabs(cents), 100.0));
    // Cents from 1 to 9 need both decimals: one decimal would show 7.05 as "7.0".
    const int decimals = d == 0 ? 0 : d % 10 == 0 ? 1 : 2;
    return withThousands(cents / 100.0, decimals);
}

bool IsPartialTablet(const QString &tabletsText) {
    const qsizetype point = tabletsText.indexOf(WorkstationFormats::decimalSeparator());
    if (point < 0)
        return false;
    // Read as text so that 0.50 and 0.500 are a half, as a user means them.
    QString digits = tabletsText.mid(point + 1);
    while (digits.endsWith(u'0'))
        digits.chop(1);
    // "2.0" leaves no digits and "1.50" leaves "5", so neither is partial; "1.25" leaves "25" and
    // is.
    return !digits.isEmpty() && digits != QLatin1String("5");
}

bool IsExcessiveDose(float milligrams) {
    // Exactly the maximum is still accepted; only a dose above it counts.
    return double(milligrams) > MaxDailyDose;
}

std::optional<QString> ExcessiveScheduleQuestion(const TWeekDoses &milligrams) {
    static const QStringList dayNames{QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                      QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                                      QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                      QStringLiteral("Saturday")};
    QStringList days;
    for (size_t d = 0; d < milligrams.size(); ++d)
        if (IsExcessiveDose(milligrams[d]))
            days << dayNames[qsizetype(d)] + QStringLiteral(" (") + TotalText(milligrams[d]) +
                        QStringLiteral(" mg)");
    if (days.isEmpty())
        return std::nullopt;
    // The last day is taken off so that it can follow "and"; a single day leaves the list empty
    // and stands alone.
    const QString last = days.takeLast();
    const QString named =
        days.isEmpty() ? last : days.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return QStringLiteral("The dose on ") + named + QStringLiteral(" is above the daily maximum of ") +
           FloatText(float(MaxDailyDose)) + QStringLiteral(" mg.\r\nAccept this dosing?");
}

QStringList SeedMilligrams(const QString &lastDailyDoses) {
    QStringList days = lastDailyDoses.split(u'|');
    // Fewer than seven parts are filled up with empty ones, which the loop turns into "0"; parts
    // beyond the seventh are dropped.
    days.resize(7);
    for (QString &day : days)
        day = QString::compare(day, QLatin1String("0")) < 0 ? QStringLiteral("0")
                                                            : RecordNumbers::toWorkstation(day);
    return days;
}

int PillStrengthIndex(float pillStrength) {
    // Texts are compared rather than floats, with both sides in the workstation's form, so a
    // strength matches only if it would be shown exactly like the entry.
    const QString text = FloatText(pillStrength);
    for (qsizetype i = 0; i < PillStrengthChoices.size(); ++i)
        if (RecordNumbers::toWorkstation(PillStrengthChoices[i]) == text)
            return int(i);
    return -1;
}
