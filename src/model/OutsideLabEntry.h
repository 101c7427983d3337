// The rules of an outside lab's INR and HCT as the user types them: what the value boxes take, the
// lab's location and phone texts, and whether a value is newer than the last one on record.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

// A lab value box holds a number with at most this many decimals (INR 2, HCT 1), as it is typed:
// "", "2" and "2." are on the way to one.
bool IsLabValueText(const QString &text, int decimals);

// An INR as typed for the visit (the workstation's form). One that is no number above 0 is no
// result and is refused; one below 0.8 or above 10 is possible but far more often a slip of the
// keyboard, so the user is asked; an empty box is no INR at all and passes.
enum class TInrPlausibility { Plausible, Unusual, Refused };
TInrPlausibility InrPlausibility(const QString &typedInr);
// "INR 25 is outside 0.8-10. Is it right?"
QString UnusualInrQuestion(const QString &typedInr);

// What a typed character does to a location: blanks, commas, digits and letters only.
bool IsLocationChar(QChar c);
// A pasted line break becomes a blank, a carriage return goes.
QString LocationText(QString text);

// Digits, "(", ")", "-" and the extension mark "X"/"x".
bool IsLabPhoneChar(QChar c);

// Where an accepted outside INR goes: onto the banner when it is as new as the last INR or newer
// (or there is none), else the user is asked whether it is a past entry.
enum class TOutsideInrPlace { Banner, AskHistorical };
TOutsideInrPlace OutsideInrPlace(QDate outsideDate, std::optional<QDate> priorInrDate);

// Where an accepted outside HCT goes: into the "Last HCT" box when it is as new as the last HCT on
// record or newer (or there is none), else only when the user says it replaces the newer one.
enum class TOutsideHctPlace { LastHct, AskReplace };
TOutsideHctPlace OutsideHctPlace(QDate outsideDate, std::optional<QDate> lastHctDate);
