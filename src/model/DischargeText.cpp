/*
 * Builds the opening text of a discharge note from the ticked reason and decides whether the note
 * may be signed. DischargeReasonText returns text, a warning or both, while the two signing checks
 * return only yes or no. DischargeReasonAllowsSigning tests the same inputs as the text builder,
 * so a rule changed in one has to change in the other. For "other" it refuses, and
 * NoteEditAllowsSigning compares the editor with the generated text instead.
 */
#include "DischargeText.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// One line with something other than white space is enough; an empty list or blank lines alone
// give false.
bool hasReasonLines(const QStringList &lines) {
    return std::any_of(lines.cbegin(), lines.cend(),
                       [](const QString &line) { return !line.trimmed().isEmpty(); });
}

// The editor hands back its own line breaks; only the words count.
QString comparable(const QString &text) {
    // The pair stands first in the pattern so that a Windows line break becomes one "\n"; with
    // "\r" first it would become two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
    return QString(text).replace(lineBreak, QStringLiteral("\n")).trimmed();
}

} // namespace

TDischargeText DischargeReasonText(const TDischargeReasonInputs &inputs) {
    TDischargeText result;
    switch (inputs.reason) {
    case EDischargeReason::Moved:
        // Blanks are no destination: the note would name none.
        if (inputs.destination.trimmed().isEmpty()) {
            result.message = {QStringLiteral("Please indicate where anticoagulation management will be "
                                             "transferred to."),
                              QStringLiteral("Destination Needed")};
            result.focusDestination = true;
            return result;
        }
        result.text =
            QStringLiteral("Patient has moved from the ") + inputs.ClinicName +
            QStringLiteral(" service area and will be transferring anticoagulation management to ") +
            inputs.destination;
        return result;
    case EDischargeReason::Violated:
        result.text = QStringLiteral(
            "Patient has not maintained conditions of Anticoagulation Treatment Agreement.  He/she has been "
            "notified that they have been discharged from this clinic, and will no longer receive warfarin "
            "from this facility.");
        return result;
    case EDischargeReason::DischargedBy: {
        if (inputs.person.trimmed().isEmpty() || !hasReasonLines(inputs.reasonLines)) {
            result.message = {QStringLiteral("Please add required information"),
                              QStringLiteral("Required Information Needed")};
            return result;
        }
        QString text = QStringLiteral("Anticoagulation discontinued on ") + inputs.onDate +
                       QStringLiteral(" by ") + inputs.person + QStringLiteral(" for the following reason: ");
        // Each line brings its own break in front, so lines a and b give "reason: \r\na\r\nb\r\n";
        // blank lines among them are kept.
        for (const QString &line : inputs.reasonLines)
            text += QStringLiteral("\r\n") + line;
        result.text = text + QStringLiteral("\r\n");
        return result;
    }
    case EDischargeReason::Other:
        result.text = QStringLiteral(
            "Patient discharged from Anticoagulation Clinic for the following reason(s): \r\n");
        // The only case that sets both text and message, so a message alone does not mean that the
        // text is missing.
        result.message = {QStringLiteral("Please add discharge reason to note."),
                          QStringLiteral("Discharge Reason Needed")};
        return result;
    case EDischargeReason::None:
        break;
    }
    result.message = {QStringLiteral("Must check one of the options."),
                      QStringLiteral("Information Required")};
    return result;
}

bool DischargeReasonAllowsSigning(const TDischargeReasonInputs &inputs) {
    switch (inputs.reason) {
    case EDischargeReason::Moved:
        return !inputs.destination.trimmed().isEmpty();
    case EDischargeReason::Violated:
        return true;
    case EDischargeReason::DischargedBy:
        return !inputs.person.trimmed().isEmpty() && hasReasonLines(inputs.reasonLines);
    case EDischargeReason::Other:
    case EDischargeReason::None:
        break;
    }
    return false;
}

bool NoteEditAllowsSigning(bool otherTicked, const QString &editorText, const QString &reasonText) {
    if (!otherTicked)
        return true;
    // Both sides are normalised and trimmed, so an untouched opening still counts as unwritten
    // after the editor has changed its line breaks or dropped the trailing blank and break.
    const QString written = comparable(editorText);
    return !written.isEmpty() && written != comparable(reasonText);
}
