// The discharge note's opening text, built from the one reason the user ticks, and the rules that
// decide when the discharge note may be signed.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

enum class EDischargeReason { None, Moved, Violated, DischargedBy, Other };

// What the discharge panel holds.
struct TDischargeReasonInputs {
    EDischargeReason reason = EDischargeReason::None;
    QString ClinicName;
    QString destination;     // edtPMove
    QString person;          // edtPDC
    QString onDate;          // dtpDC, as a short date
    QStringList reasonLines; // memDC
};

// A warning shown while the text is built: its text and caption.
struct TDischargeMessage {
    QString text;
    QString caption;
};

struct TDischargeText {
    // Empty when the reason cannot be turned into text yet (the message says what is missing).
    std::optional<QString> text;
    std::optional<TDischargeMessage> message;
    bool focusDestination = false;
};

// The opening text of the note for the ticked reason. "Other" gives its opening words together
// with a reminder to write the reason after them.
TDischargeText DischargeReasonText(const TDischargeReasonInputs &inputs);

// Whether the reason's own inputs allow signing: a destination for a move, a person and reason
// lines for a discontinuation; a violation needs nothing; "other" is decided by the editor.
bool DischargeReasonAllowsSigning(const TDischargeReasonInputs &inputs);

// After any change of the note's text: with "other" ticked, the user must have written something
// beyond the generated opening; otherwise any change allows signing.
bool NoteEditAllowsSigning(bool otherTicked, const QString &editorText, const QString &reasonText);
