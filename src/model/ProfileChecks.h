// The checks of the "Pt Preferences" page as the user leaves a field: what is required, when,
// and the message that keeps the user there.
#pragma once

#include <QString>

#include <optional>

enum class TProfileField { Clinic, Goal, Indication, StartDate, OrientationDate, Duration };

struct TProfileCheckContext {
    bool newPatient = false;
    bool otherGoalShown = false;     // "Set Other Goal Range" is open
    bool encounterDataFiled = false; // the "GVX Data" box is enabled
    bool icd10 = false;
    QString indicationCode;
};

struct TFieldProblem {
    QString text;
    QString caption;
};

// A goal typed in the workstation's form, in the goal box or as "Set Other Goal Range" makes it:
// none when it is a goal the clinic can work to (ValidGoalRange), else the message that keeps the
// user on it with the typed text.
std::optional<TFieldProblem> GoalRangeProblem(const QString &typedGoal);

// None when the field may be left with this text.
std::optional<TFieldProblem> ProfileFieldProblem(TProfileField field, const QString &text,
                                                 const TProfileCheckContext &context);
