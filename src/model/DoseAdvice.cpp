/*
 * Works out a new weekly dose from the dose in force and the protocol band for the INR, and puts
 * the outcome into words. AdviseDose makes its checks in a fixed order and stops at the first that
 * fails, leaving the reason in the advice; when the band asks for a change, SuggestedHalfTablets
 * finds the week's total and SpreadOverWeek deals it out over the days. The text functions read
 * nothing but the finished TDoseAdvice. The comparisons that settle the dose use whole hundredths
 * of a milligram and half tablets, so no floating-point rounding enters them.
 */
#include "DoseAdvice.h"

#include "DosingArithmetic.h"
#include "DrawDates.h"
#include "WorkstationFormats.h"

#include <QtGlobal>

namespace {

// Indexed like halfTablets, with Sunday at 0, and not like QDate's dayOfWeek(), where Monday is 1.
const QStringList DayNames{"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"};
constexpr int MaxDailyHundredths = int(MaxDailyDose * 100);

// One unreadable day voids the whole week, as a partial sum would understate the dose that the
// percentage is applied to.
std::optional<int> weeklyHundredths(const QStringList &dayMilligrams) {
    if (dayMilligrams.size() != 7)
        return std::nullopt;
    int sum = 0;
    for (const QString &day : dayMilligrams) {
        const auto milligrams = ExactHundredths(day);
        if (!milligrams)
            return std::nullopt;
        sum += *milligrams;
    }
    return sum;
}

TDoseSuggestion suggestionOf(int halfTablets, float strength) {
    TDoseSuggestion suggestion;
    suggestion.halfTablets = SpreadOverWeek(halfTablets);
    TWeekDoses milligrams{};
    for (size_t d = 0; d < 7; ++d) {
        const float tablets = float(suggestion.halfTablets[d]) / 2;
        milligrams[d] = MilligramsOf(tablets, strength);
        suggestion.dayTablets << FloatText(tablets);
        suggestion.dayMilligrams << DayBoxChangeRule(FloatText(milligrams[d])).text;
    }
    // Summed from the computed milligrams, not from the day texts, which have been through
    // DayBoxChangeRule.
    suggestion.weeklyMilligrams = TotalText(WeekSum(milligrams));
    return suggestion;
}

// "½" for one half tablet, "1½" for three, "2" for four, "0" for none.
QString halvesText(int halves) {
    const int whole = halves / 2;
    if (halves % 2 == 0)
        return QString::number(whole);
    return (whole > 0 ? QString::number(whole) : QString()) + QStringLiteral("½");
}

QString omitText(int doses) {
    if (doses == 1)
        return QStringLiteral("omit the next dose");
    return QStringLiteral("omit the next %1 doses").arg(doses);
}

QStringList daysAboveMaximum(const TDoseSuggestion &suggestion, int strengthHundredths) {
    // A day's dose is halves x strength / 2, so both sides are compared doubled to stay whole:
    // three halves of a 5 mg tablet count as 1500 against twice the maximum. A dose exactly at the
    // maximum is allowed.
    QStringList days;
    for (size_t d = 0; d < 7; ++d)
        if (qint64(suggestion.halfTablets[d]) * strengthHundredths > 2 * qint64(MaxDailyHundredths))
            days << DayNames[qsizetype(d)];
    return days;
}

} // namespace

// Rounds the changed weekly dose to the nearest half tablet, then moves on until it truly lies
// above or below the old one. With 35 mg a week, 5 mg tablets and +3 %, the target of 14.42 halves
// rounds to 14, which is the old dose, so the result is 15. The strength must be above zero, as it
// is divided by, and the change must not be 0, which would be handled as a reduction.
int SuggestedHalfTablets(int weeklyHundredths, int changePercent, int strengthHundredths) {
    // target / (S/2) = 2 W (100 + c) / (100 S), all in whole numbers.
    const qint64 W = weeklyHundredths, S = strengthHundredths;
    const qint64 numerator = 2 * W * (100 + changePercent);
    const qint64 denominator = 100 * S;
    qint64 h = numerator / denominator;
    const qint64 twiceRest = 2 * (numerator % denominator);
    // A tie goes towards the present dose: for 25 mg a week in 5 mg tablets, +15 % gives 11.5
    // halves and stays at 11, while -15 % gives 8.5 and becomes 9.
    if (twiceRest > denominator || (twiceRest == denominator && changePercent < 0))
        ++h;
    // h x S/2 against W, doubled to stay whole.
    if (changePercent > 0)
        while (h * S <= 2 * W)
            ++h;
    else
        while (h > 0 && h * S >= 2 * W)
            --h;
    return int(h);
}

// Each day gets a seventh of the halves, and the r left over are spaced out by giving one to each
// day on which i x r / 7 reaches a new whole number. For 16 halves r is 2, and the week becomes 2
// 2 2 3 2 2 3. No two days differ by more than one half tablet.
std::array<int, 7> SpreadOverWeek(int halfTablets) {
    const int r = halfTablets % 7;
    std::array<int, 7> days{};
    for (int i = 0; i < 7; ++i)
        days[size_t(i)] = halfTablets / 7 + ((i + 1) * r / 7 > i * r / 7 ? 1 : 0);
    return days;
}

QDate AdvisedDrawDate(QDate visitDate, int recheckDays, const QString &noDrawDays) {
    const QDate due = visitDate.addDays(recheckDays);
    QDate day = due;
    // A week holds an allowed day unless every weekday is restricted; then nothing moves it.
    for (int tries = 0; tries < 7; ++tries) {
        // The new day is tested again after every move: with Friday blocked, a Friday goes to
        // Saturday, from there to Monday, and Monday may be blocked too.
        if (const auto weekend = WeekendQuestion(day))
            day = day.addDays(weekend->daysToMonday);
        else if (IsNoDrawDay(day.dayOfWeek(), noDrawDays))
            day = day.addDays(1);
        else
            return day;
    }
    return due;
}

TDoseAdvice AdviseDose(const TDoseProtocol &protocol, const TDoseAdviceInput &input) {
    TDoseAdvice advice;
    advice.inr = input.inr.trimmed();
    advice.goal = input.goal.trimmed();
    advice.protocolName = protocol.name;
    advice.protocolReviewed = protocol.reviewed;
    advice.builtInProtocol = protocol.builtIn;
    advice.pillStrength = RecordNumbers::toWorkstation(input.pillStrength.trimmed());
    // Returns a copy of the advice as filled so far, so a refusal still carries the INR, goal and
    // protocol for the texts.
    const auto refuse = [&advice](TNoAdvice why) {
        advice.refusal = why;
        return advice;
    };
    if (input.newPatient)
        return refuse(TNoAdvice::NewPatient);
    if (advice.inr.isEmpty())
        return refuse(TNoAdvice::NoInr);
    const auto inr = ExactHundredths(advice.inr);
    if (!inr)
        return refuse(TNoAdvice::InrNotANumber);
    const auto goal = ExactGoalOf(advice.goal);
    if (!goal)
        return refuse(TNoAdvice::NoGoal);
    const auto strength = ExactHundredths(input.pillStrength);
    if (!strength || *strength <= 0)
        return refuse(TNoAdvice::NoPillStrength);
    // A week of zero is refused too, since a percentage of nothing gives no dose to aim at.
    const auto weekly = weeklyHundredths(input.dayMilligrams);
    if (!weekly || *weekly <= 0)
        return refuse(TNoAdvice::NoDoseInForce);
    const auto bandIndex = BandIndexFor(protocol, *inr, *goal);
    if (!bandIndex)
        return refuse(TNoAdvice::NoBand);
    advice.band = protocol.bands[*bandIndex];
    // Without a valid visit date the recheck date stays empty, and AdviceRecheckText names the
    // number of days instead.
    if (advice.band->recheckDays && input.visitDate.isValid())
        advice.recheckDate = AdvisedDrawDate(input.visitDate, *advice.band->recheckDays, input.noDrawDays);
    // An empty suggestion without a refusal is what AdviceSuggestionText words as "No change".
    if (advice.band->changePercent == 0)
        return advice;
    advice.suggestion = suggestionOf(SuggestedHalfTablets(*weekly, advice.band->changePercent, *strength),
                                     float(*strength) / 100);
    // The suggestion stays in the refused advice, because NoAdviceText quotes its weekly total
    // along with these days.
    advice.daysAboveMaximum = daysAboveMaximum(*advice.suggestion, *strength);
    if (!advice.daysAboveMaximum.isEmpty())
        return refuse(TNoAdvice::AboveDailyMaximum);
    return advice;
}

QString AdviceInrText(const TDoseAdvice &advice) {
    return QStringLiteral("INR ") + RecordNumbers::toWorkstation(advice.inr) + QStringLiteral(", goal ") +
           RecordNumbers::toWorkstation(advice.goal);
}

QString AdviceSuggestionText(const TDoseAdvice &advice) {
    if (!advice.band || advice.refusal)
        return {};
    QString text;
    if (!advice.suggestion) {
        text = QStringLiteral("No change");
    } else {
        QStringList days;
        for (size_t d = 0; d < 7; ++d)
            days << DayNames[qsizetype(d)] + u' ' + halvesText(advice.suggestion->halfTablets[d]);
        text = advice.suggestion->weeklyMilligrams + QStringLiteral(" mg a week: ") +
               days.join(QStringLiteral(", ")) + QStringLiteral(", tablets of ") + advice.pillStrength +
               QStringLiteral(" mg");
    }
    // Doses to omit are added after "No change" as well as after a new schedule.
    if (advice.band->omitDoses > 0)
        text += QStringLiteral("; ") + omitText(advice.band->omitDoses);
    return text;
}

QString AdviceRecheckText(const TDoseAdvice &advice) {
    // Only the band is asked for, not the refusal, so the next check is still named when the daily
    // maximum has ruled out the schedule.
    if (!advice.band)
        return {};
    if (!advice.band->recheckDays)
        return QStringLiteral("Next INR check: at the clinic's usual interval");
    if (!advice.recheckDate)
        return QStringLiteral("Next INR check: in %1 days").arg(*advice.band->recheckDays);
    return QStringLiteral("Next INR check: ") + WorkstationFormats::longDate(*advice.recheckDate);
}

QString AdviceProtocolText(const TDoseAdvice &advice) {
    // Comes first, so a built-in protocol's name and review date are not shown.
    if (advice.builtInProtocol)
        return QStringLiteral("built-in protocol, not reviewed by this clinic");
    const QString name =
        advice.protocolName.isEmpty() ? QStringLiteral("The clinic's protocol") : advice.protocolName;
    if (!advice.protocolReviewed)
        return name + QStringLiteral(", no review date");
    return name + QStringLiteral(", reviewed ") + WorkstationFormats::shortDate(*advice.protocolReviewed);
}

QString NoAdviceText(const TDoseAdvice &advice) {
    if (!advice.refusal)
        return {};
    switch (*advice.refusal) {
    case TNoAdvice::NewPatient:
        return QStringLiteral(
            "No dose advice for a new patient: the protocol does not cover starting doses.");
    case TNoAdvice::NoInr:
        return QStringLiteral("No dose advice: the visit has no INR.");
    case TNoAdvice::InrNotANumber:
        return QStringLiteral("No dose advice: the INR ") + advice.inr +
               QStringLiteral(" is not a value the protocol can place.");
    case TNoAdvice::NoGoal:
        return QStringLiteral("No dose advice: the patient has no INR goal.");
    case TNoAdvice::NoPillStrength:
        return QStringLiteral("No dose advice: there is no pill strength.");
    case TNoAdvice::NoDoseInForce:
        return QStringLiteral("No dose advice: there is no dose in force.");
    case TNoAdvice::NoBand:
        return QStringLiteral("No dose advice: the protocol has no band for this INR.");
    case TNoAdvice::ProtocolUnreadable:
        return QStringLiteral("No dose advice: the clinic's protocol could not be read from the server.");
    case TNoAdvice::AboveDailyMaximum:
        return QStringLiteral("No schedule: the suggested ") +
               (advice.suggestion ? advice.suggestion->weeklyMilligrams : QString()) +
               QStringLiteral(" mg a week would give more than the daily maximum of ") +
               FloatText(float(MaxDailyDose)) + QStringLiteral(" mg on ") +
               advice.daysAboveMaximum.join(QStringLiteral(", ")) + u'.';
    }
    // Reached only by a value outside the cases above, as each of them returns.
    return {};
}
