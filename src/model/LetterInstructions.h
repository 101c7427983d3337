// The words of the patient letters that the Exit page's options compose: the completed-visit
// letter's dosing and closing sentences, and the checks made before a letter is opened or composed.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Shown as a warning with OK (flags 48).
struct TLetterWarning {
    QString text;
    QString caption;
};

// The letter's first paragraph and the one printed as "MNote".
struct TLetterSentences {
    QString dosingSentence;
    QString closingSentence;
};

// A letter tells the patient when to come back, so it needs a return date after today.
std::optional<TLetterWarning> ReturnDateRefusal(QDate nextDraw, QDate today);

// The missed-appointment letter has room for five lines of instructions; pressing Enter in a box
// that already holds more gives this warning (the line break is still entered).
std::optional<TLetterWarning> InstructionLineLimitWarning(int lineCount);

// "&No Med Change".
TLetterSentences NoMedChangeSentences();

enum class TLetterInstruction {
    None,          // no option of the panel chosen yet
    HoldDose,      // "&Hold dose for" n "days"
    TakeTablets,   // "&Take" n "tablets today"
    JustSeeWeekly, // "&Just see weekly dose schedule"
};

// What the "&OK" of the medication-change panel reads from the Exit page.
struct TLetterInstructionChoice {
    TLetterInstruction instruction = TLetterInstruction::None;
    QString holdDays;       // the one-character days box
    QString tablets;        // the three-character tablets box
    QString tabletStrength; // cboPS as shown
    QDate today;
};

struct TComposedInstructions {
    std::optional<TLetterWarning> warning;
    // False when the warning stops the composition: the letter stays as it was.
    bool composed = false;
    TLetterSentences sentences;
};

// The days of the "Hold dose for" box. It takes one character; anything but a count of days is
// treated as no count at all.
std::optional<int> HoldDaysOf(const QString &text);

// The "&OK" of the medication-change panel. Without a chosen option nothing is composed: a letter
// must not announce a change of dosing that nobody entered. Hold days that are not a whole number of days ask
// for the interval and stop. Tablets that are not a number above 0 are asked for, and the letter goes on with
// an empty dosing sentence rather than one left from an earlier composition.
TComposedInstructions ComposeLetterInstructions(const TLetterInstructionChoice &choice);
