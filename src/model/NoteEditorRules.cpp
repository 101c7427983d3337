/*
 * Answers the note editor's questions from plain values: its captions, whether a note may start,
 * what a return to the Exit page does to its text, and what a typed signature code leads to. Each
 * answer is a text or an enum value that the caller has to carry out. NoteRefreshOnExitPage relies
 * on NoteIsUnedited to tell a proposal from text the user has changed.
 */
#include "NoteEditorRules.h"

#include "NoteText.h"

#include <QRegularExpression>

QString NoteGroupCaption(ENoteKind kind, const QString &ClinicName) {
    switch (kind) {
    case ENoteKind::Intake:
        return QStringLiteral("Anticoagulation Clinic Start Note");
    case ENoteKind::Interim:
        return QStringLiteral("Interim Progress Note");
    case ENoteKind::Discharge:
        break;
    }
    return QStringLiteral("D/C from ") + ClinicName + QStringLiteral(" Anticoagulation Clinic note");
}

QString NoteHeading(ENoteKind kind) {
    switch (kind) {
    case ENoteKind::Intake:
        return QStringLiteral("Anticoagulation Start Note:");
    case ENoteKind::Interim:
        return QStringLiteral("Anticoagulation Clinic Note:");
    case ENoteKind::Discharge:
        break;
    }
    return QStringLiteral("Anticoag Discharge Note:");
}

std::optional<TNoteRefusal> NoteOpeningRefusal(ENoteKind kind, const TNoteOpening &screen) {
    const QString caption = QStringLiteral("Incomplete Encounter Information");
    // Tested before the visit type, so a screen lacking both is first sent to the indication. Code
    // and text are both required.
    if (screen.indicationCode.isEmpty() || screen.indicationText.isEmpty())
        return TNoteRefusal{QStringLiteral("Please choose a valid ") + IcdLabel(screen.FICD10Active) +
                                QStringLiteral(" indication before proceeding"),
                            caption, true};
    if (kind != ENoteKind::Discharge && screen.visitTypeCode.isEmpty() && !screen.noDataForVisit)
        return TNoteRefusal{QStringLiteral("Please complete GVX Data before entering note."), caption, false};
    return std::nullopt;
}

bool NoteOpensOnEditor(ENoteKind kind, bool IsNewPatient) {
    return kind != ENoteKind::Intake || IsNewPatient;
}

bool NoteIsUnedited(const QString &editorText, const QString &GeneratedNoteText) {
    // "\r\n" is tried before "\r"; otherwise the pair would turn into two line feeds and an
    // untouched note would look edited.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
    auto plain = [](QString text) { return text.replace(lineBreak, QStringLiteral("\n")); };
    return plain(editorText) == plain(GeneratedNoteText);
}

ENoteRefresh NoteRefreshOnExitPage(const TNoteRefreshState &state) {
    // Comes first because no later rule may replace the text of a note that already exists.
    if (state.noteCreated)
        return ENoteRefresh::KeepEditor;
    // False as well when the editor is hidden, so a known patient's hidden editor is left alone by
    // the test further down.
    const bool untouched = state.editorShown && NoteIsUnedited(state.editorText, state.GeneratedNoteText);
    // Each path in this branch returns, so the title rules after it apply to known patients only.
    if (state.IsNewPatient) {
        // A new patient's intake note waits for the indication and the visit type it quotes.
        const bool ready = !state.indicationCode.isEmpty() && !state.visitTypeCode.isEmpty() &&
                           state.visitTypeCode != QLatin1String("0");
        // A visit type of "0" counts as not chosen, just like an empty one.
        if (!ready)
            return ENoteRefresh::KeepEditor;
        if (!state.editorShown)
            return ENoteRefresh::OpenIntake;
        // Rebuilding here would put the intake note under the discharge reason and file it as an
        // intake note, without the discharge's confirmation.
        if (state.NoteTitle == state.DischargeNoteTitle)
            return ENoteRefresh::KeepEditor;
        return untouched ? ENoteRefresh::RebuildIntake : ENoteRefresh::KeepEditor;
    }
    if (!untouched)
        return ENoteRefresh::KeepEditor;
    // Only an untouched proposal gets this far, and its title picks the builder. A title that is
    // neither interim nor intake, such as the discharge title, empties the editor.
    if (state.NoteTitle == state.InterimNoteTitle)
        return ENoteRefresh::RebuildInterim;
    if (state.NoteTitle == state.IntakeNoteTitle)
        return ENoteRefresh::RebuildIntake;
    return ENoteRefresh::EmptyEditor;
}

ENoteSigning NoteSigningOf(const QString &code, bool codeValid) {
    // Tested before codeValid, whose value therefore does not matter when no code was typed.
    if (code.isEmpty())
        return ENoteSigning::AskUnsigned;
    return codeValid ? ENoteSigning::Sign : ENoteSigning::Retype;
}
