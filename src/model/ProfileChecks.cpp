/*
 * Decides whether the user may leave a profile field, returning a message and caption when not and
 * nothing when the text will do. ProfileFieldProblem picks the rule by field and hands the goal
 * and the indication to helpers, as their rules differ between new and known patients. The goal
 * helper ends in GoalRangeProblem, which can also be called directly for a typed range. The
 * outcome depends only on the text and the context passed in, so the context must match the page
 * at the moment of the check.
 */
#include "ProfileChecks.h"

#include "TimeInRange.h"
#include "WorkstationFormats.h"

namespace {

std::optional<TFieldProblem> indicationProblem(const QString &text, const TProfileCheckContext &c) {
    const QString codingSystem = c.icd10 ? QStringLiteral("ICD-10-CM") : QStringLiteral("ICD-9-CM");
    const QString choose =
        QStringLiteral("\r\nPlease choose a valid ") + codingSystem + QStringLiteral(" indication...");
    const QString caption = QStringLiteral("Indication Required");
    // A new patient's indication needs only some text; this branch returns before the code and
    // "Other" are looked at. Those count for a known patient, and only while encounter data is
    // filed.
    if (c.newPatient) {
        if (text.isEmpty())
            return TFieldProblem{QStringLiteral("Indication is required for New Patients.") + choose,
                                 caption};
        return std::nullopt;
    }
    // Without a code the visit's encounter data would go unfiled.
    if (c.encounterDataFiled &&
        (text.isEmpty() || text == QLatin1String("Other") || c.indicationCode.isEmpty()))
        return TFieldProblem{QStringLiteral("No specific indication entered.") + choose, caption};
    return std::nullopt;
}

std::optional<TFieldProblem> goalProblem(const QString &text, const TProfileCheckContext &c) {
    const QString caption = QStringLiteral("INR Goal Range Required");
    if (c.newPatient && text.isEmpty())
        return TFieldProblem{
            QStringLiteral("INR Goal Range is required for New Patients.\r\nPlease choose a valid range..."),
            caption};
    // "Other" is a choice and not a range, so it is settled here and does not reach the range
    // check. A known patient is held on it only while the entry for another range is closed.
    if (text == QLatin1String("Other")) {
        if (!c.newPatient && !c.otherGoalShown)
            return TFieldProblem{
                QStringLiteral("No specific INR Goal Range entered.\r\nPlease specify a valid range..."),
                caption};
        return std::nullopt;
    }
    // Only a known patient gets here with an empty goal, since a new one was stopped above; the
    // empty text is let through instead of being reported as a malformed range.
    if (text.isEmpty())
        return std::nullopt;
    return GoalRangeProblem(text);
}

} // namespace

std::optional<TFieldProblem> GoalRangeProblem(const QString &typedGoal) {
    // The check runs on the record's form of the goal, so the text is converted first. The message
    // below goes the other way: it quotes the goal as typed and shows its limits and example in
    // the workstation's form.
    if (ValidGoalRange(RecordNumbers::fromWorkstation(typedGoal)))
        return std::nullopt;
    return TFieldProblem{QStringLiteral("INR Goal ") + typedGoal +
                             QStringLiteral(" is not a goal range.\r\nPlease enter it as low-high, from ") +
                             RecordNumbers::toWorkstation(QStringLiteral("1.0")) + QStringLiteral(" to ") +
                             RecordNumbers::toWorkstation(QStringLiteral("5.0")) +
                             QStringLiteral(", the low value first (for example ") +
                             RecordNumbers::toWorkstation(QStringLiteral("2.0-3.0")) + QStringLiteral(")."),
                         QStringLiteral("Invalid INR Goal")};
}

std::optional<TFieldProblem> ProfileFieldProblem(TProfileField field, const QString &text,
                                                 const TProfileCheckContext &context) {
    switch (field) {
    case TProfileField::Clinic:
        if (text.isEmpty())
            return TFieldProblem{QStringLiteral("Must have a Clinic selected to proceed."),
                                 QStringLiteral("Clinic Required")};
        return std::nullopt;
    case TProfileField::Goal:
        return goalProblem(text, context);
    case TProfileField::Indication:
        return indicationProblem(text, context);
    case TProfileField::StartDate:
        // Required of new and known patients alike, but only emptiness is tested: words such as
        // "pending" pass, and a date is not parsed here.
        if (text.isEmpty())
            return TFieldProblem{
                QStringLiteral("You must supply a Start Date.\r\nPlease enter valid date (or "
                               "\u201Cpending,\u201D \u201Crefused,\u201D or "
                               "\u201Cunknown\u201D)..."),
                QStringLiteral("Start Date Required")};
        return std::nullopt;
    case TProfileField::OrientationDate:
        if (context.newPatient && text.isEmpty())
            return TFieldProblem{
                QStringLiteral(
                    "Orientation Date is required for New Patients.\r\nPlease choose a valid date..."),
                QStringLiteral("Orientation Date Required")};
        return std::nullopt;
    case TProfileField::Duration:
        if (context.newPatient && text.isEmpty())
            return TFieldProblem{
                QStringLiteral("Duration is required for New Patients.\r\nPlease enter valid "
                               "number of days (or indefinite)..."),
                QStringLiteral("Duration Required")};
        return std::nullopt;
    }
    // Each enumerator returns inside the switch, so only a value outside the enumeration gets
    // here. A new field needs its own case, or it would be accepted unchecked.
    return std::nullopt;
}
