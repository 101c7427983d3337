/*
 * Decides from the facts passed in whether a visit can be filed and what the user must be told or
 * asked. NextDrawCheckOf judges the next draw date and VisitRefusalOf looks for a missing or
 * unusable field; both return at the first rule that matches, so the order of their tests settles
 * which message wins. Nothing is shown or changed here: the caller acts on the result.
 */
#include "VisitChecks.h"

#include "ProfileChecks.h"

namespace {

const QString IncompleteEncounter = QStringLiteral("Incomplete Encounter Information");

} // namespace

// A temporary save passes over the first two tests, so it ends as MovedToToday or Fine. A
// discharged patient is excused from the first test only: with today 10 March and both the filed
// and the chosen draw on 5 March, the result is Unchanged, where another patient's completed visit
// gets NotFuture.
TNextDrawCheck NextDrawCheckOf(const TNextDrawFacts &facts) {
    if (facts.nextDraw < facts.today && !facts.temporary && !facts.discharged)
        return TNextDrawCheck::NotFuture;
    if (facts.filedNextDraw && *facts.filedNextDraw == facts.nextDraw && !facts.temporary)
        return TNextDrawCheck::Unchanged;
    if (facts.temporary && facts.nextDraw > facts.today)
        return TNextDrawCheck::MovedToToday;
    return TNextDrawCheck::Fine;
}

QString NextDrawNotFutureText(const QString &drawText) {
    return QStringLiteral("The next lab draw date of ") + drawText +
           QStringLiteral(" is NOT a future date.\r\nPlease adjust it to complete the update.");
}

QString NextDrawUnchangedText(const QString &drawText) {
    return QStringLiteral("The next lab draw date of ") + drawText +
           QStringLiteral(
               " has not been changed.\r\nIf it is incorrect, click NO and change the date\r\nbefore "
               "completing the visit.");
}

bool AsksMissedAppointment(bool inrInForce, int showCode) {
    return !inrInForce || showCode == 3;
}

bool AsksNoComments(const QString &comments) {
    return comments.trimmed().isEmpty();
}

// noEncounterData waives the indication and the visit type, but not the clinic or the goal. An
// empty typed goal is let through; only a goal that was typed is checked.
std::optional<TVisitRefusal> VisitRefusalOf(const TVisitFacts &facts) {
    if (facts.clinicKey.isEmpty() || facts.clinicText.isEmpty())
        return TVisitRefusal{TVisitField::Clinic,
                             QStringLiteral("Must indicate the Clinic which is following this patient."),
                             QStringLiteral("No Clinic Selected")};
    // The goal box refuses such a goal as it is left, but another page can be chosen meanwhile.
    if (!facts.typedGoal.isEmpty())
        if (const auto problem = GoalRangeProblem(facts.typedGoal))
            return TVisitRefusal{TVisitField::Goal, problem->text, problem->caption};
    if (facts.indicationCode.isEmpty() && !facts.noEncounterData)
        return TVisitRefusal{TVisitField::Indication,
                             QStringLiteral("Please choose a valid ") +
                                 (facts.icd10 ? QStringLiteral("ICD-10-CM") : QStringLiteral("ICD-9-CM")) +
                                 QStringLiteral(" indication before proceeding"),
                             IncompleteEncounter};
    if (facts.visitTypeCode.isEmpty() && !facts.noEncounterData)
        return TVisitRefusal{TVisitField::VisitType,
                             QStringLiteral("Please complete GVX Data before proceeding"),
                             IncompleteEncounter};
    return std::nullopt;
}
