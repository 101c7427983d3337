/*
 * Composes the dosing and closing sentences of the patient letters and the warnings that go with
 * them. ComposeLetterInstructions formats today's date once and passes it with the choice to
 * ComposeHold or ComposeTake, or writes the weekly-schedule text itself. Each path answers with an
 * optional warning, a flag saying whether the letter may change, and the two sentences. No state
 * is kept here, so showing the warning and placing the sentences is left to the caller.
 */
#include "LetterInstructions.h"

#include "WorkstationFormats.h"

namespace {

const QString LineBreak = QStringLiteral("\r\n");

const QString HoldClosing = QStringLiteral("Please contact us if you have any questions, concerns, signs of "
                                           "bleeding, or if you need to reschedule this appointment. \r\n");
const QString ChangeClosing = QStringLiteral(
    "Remember to let us know if you have missed Warfarin (Coumadin) doses, taken extra Warfarin "
    "(Coumadin) doses, or if you’ve had changes in your other medications, your diet, or your "
    "health.\r\n");

// Today counts as the first day held, so the long wording names one day fewer than the count: 4
// gives "and for the next 3 days", while 2 reads "and the next day".
QString HoldSentence(int days, const QString &today) {
    const QString start =
        QStringLiteral("Please HOLD (do not take any Warfarin (Coumadin)) as you were directed on ") + today;
    if (days <= 1)
        return start + QStringLiteral(".  Then continue with the schedule below.") + LineBreak;
    if (days == 2)
        return start + QStringLiteral(" and the next day.  Then continue with the schedule below.") +
               LineBreak;
    return start + QStringLiteral(" and for the next ") + QString::number(days - 1) +
           QStringLiteral(" days.  ") + LineBreak + LineBreak +
           QStringLiteral("Then continue with the schedule below.") + LineBreak;
}

TComposedInstructions ComposeHold(const TLetterInstructionChoice &choice, const QString &today) {
    const auto days = HoldDaysOf(choice.holdDays);
    // The sentences returned here are empty; composed = false is what keeps them from replacing
    // the letter's present text.
    if (!days)
        return {TLetterWarning{QStringLiteral("Please indicate number of days to hold Warfarin (Coumadin)."),
                               QStringLiteral("Hold Interval Needed")},
                false,
                {}};
    return {std::nullopt, true, {HoldSentence(*days, today), HoldClosing}};
}

TComposedInstructions ComposeTake(const TLetterInstructionChoice &choice, const QString &today) {
    const QString tablets = choice.tablets.trimmed();
    // The parsed number serves the check alone. The letter quotes the trimmed text as typed, so
    // "1.5" is printed as "1.5" and not in a reformatted form.
    const auto count = WorkstationFormats::parseTypedNumber(tablets);
    // A letter telling the patient to take "x" or 0 tablets is worse than one that says nothing.
    if (!count || *count <= 0)
        return {
            // A warning and composed = true come together here, so a caller cannot take the
            // presence of a warning as the sign to stop.
            TLetterWarning{QStringLiteral("Please indicate number of tablets to take for adjustment dose."),
                           QStringLiteral("Number of Tablets Needed")},
            true,
            {QString(), ChangeClosing}};
    // The strength is followed directly by "mg": strength "5" and tablets "1.5" give "Using a 5mg
    // tablet please take 1.5 tablets on " and the date.
    return {std::nullopt,
            true,
            {QStringLiteral("Using a ") + choice.tabletStrength + QStringLiteral("mg tablet please take ") +
                 tablets + QStringLiteral(" tablets on ") + today +
                 QStringLiteral(".  Then continue with the schedule below.") + LineBreak,
             ChangeClosing}};
}

} // namespace

std::optional<int> HoldDaysOf(const QString &text) {
    const QString days = text.trimmed();
    if (days.isEmpty())
        return std::nullopt;
    // toInt alone would accept a sign and return 0 for letters, so the digits are tested first: "
    // 3 " gives 3, while "-1", "x" and "1.5" give no count.
    for (const QChar c : days)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return days.toInt();
}

std::optional<TLetterWarning> ReturnDateRefusal(QDate nextDraw, QDate today) {
    // Today itself is refused, since the comparison is strict: on 5 December the earliest accepted
    // date is 6 December. An unset date is refused as well.
    if (nextDraw.isValid() && nextDraw > today)
        return std::nullopt;
    return TLetterWarning{QStringLiteral("You must select a future Return Date to send a Letter."),
                          QStringLiteral("Invalid Return Date for Letter")};
}

std::optional<TLetterWarning> InstructionLineLimitWarning(int lineCount) {
    if (lineCount <= 5)
        return std::nullopt;
    return TLetterWarning{QStringLiteral("Space on letter will not accept more than 5 lines of text."),
                          QStringLiteral("Line Limit Exceded")};
}

// Only the closing sentence ends in a line break; the dosing sentence has none, unlike those
// composed for a change of dosing.
TLetterSentences NoMedChangeSentences() {
    return {
        QStringLiteral("Please do not make any changes in your weekly dosages.  Continue weekly schedule as "
                       "below."),
        QStringLiteral(
            "Please contact us if you are taking a different dosage of warfarin or if you have any "
            "questions, concerns, signs of bleeding, or if you need to reschedule this appointment. "
            "\r\n")};
}

TComposedInstructions ComposeLetterInstructions(const TLetterInstructionChoice &choice) {
    const QString today = WorkstationFormats::longDate(choice.today);
    switch (choice.instruction) {
    case TLetterInstruction::None:
        // The default value carries no warning and composed = false, so the caller has nothing to
        // show and nothing to place.
        return {};
    case TLetterInstruction::HoldDose:
        return ComposeHold(choice, today);
    case TLetterInstruction::TakeTablets:
        return ComposeTake(choice, today);
    // Leaves the switch for the return below, which needs nothing from the choice and so cannot
    // fail or warn.
    case TLetterInstruction::JustSeeWeekly:
        break;
    }
    return {
        std::nullopt,
        true,
        {QStringLiteral("There is a ***CHANGE*** to your weekly Warfarin (Coumadin) dosing, please see the "
                        "weekly dosing schedule below.\r\n"),
         ChangeClosing}};
}
