// The checks "&Complete visit" and "&Temp Save" run before anything is filed: what the next draw
// asks, and what refuses the visit with the field the user is sent back to.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

enum class TNextDrawCheck {
    Fine,
    NotFuture,    // refused: a completed visit sets a future draw
    Unchanged,    // asked: the draw stays as filed
    MovedToToday, // a temporary save sets the draw to today, and says so
};

struct TNextDrawFacts {
    QDate nextDraw;
    QDate today;
    std::optional<QDate> filedNextDraw; // the profile's, as the visit began
    bool temporary = false;
    bool discharged = false;
};

TNextDrawCheck NextDrawCheckOf(const TNextDrawFacts &facts);
// The refusal's text and question's text, with the draw date as the screen shows it.
QString NextDrawNotFutureText(const QString &drawText);
QString NextDrawUnchangedText(const QString &drawText);

// A draw in the past may be a missed appointment: asked when no INR is in force or the visit is
// marked missed already.
bool AsksMissedAppointment(bool inrInForce, int showCode);

// Blank lines are no comments either.
bool AsksNoComments(const QString &comments);

enum class TVisitField { Clinic, Goal, Indication, VisitType };

struct TVisitRefusal {
    TVisitField field;
    QString text;
    QString caption;
};

struct TVisitFacts {
    QString clinicKey;
    QString clinicText; // as the clinic box shows it
    QString typedGoal;  // in the workstation's form; empty when none
    QString indicationCode;
    QString visitTypeCode; // the code the visit type files, empty when none applies
    bool noEncounterData = false;
    bool icd10 = false;
};

// The first thing that keeps the visit from being filed, in the order the user is told.
std::optional<TVisitRefusal> VisitRefusalOf(const TVisitFacts &facts);
