// When the progress-note editor may open, what it is captioned, and whether showing the Exit page
// again rebuilds the proposed note or keeps what the user wrote.
#pragma once

#include <QString>

#include <optional>

enum class ENoteKind { Intake, Interim, Discharge };

QString NoteGroupCaption(ENoteKind kind, const QString &ClinicName); // gbxDC
QString NoteHeading(ENoteKind kind);                                 // lblNBox

// Why a note cannot be started yet: the message box's text and caption (a warning).
struct TNoteRefusal {
    QString text;
    QString caption;
    bool focusIndication = false; // the indication box takes the focus
};

struct TNoteOpening {
    QString indicationText; // cbxIndic
    QString indicationCode; // edtICD9
    bool FICD10Active = false;
    QString visitTypeCode;       // worked out from the encounter radio buttons
    bool noDataForVisit = false; // ckbNone, "Do not file data for this visit"
};

// Every note needs an indication; the intake and interim notes also the encounter's visit type
// unless the visit files no encounter data.
std::optional<TNoteRefusal> NoteOpeningRefusal(ENoteKind kind, const TNoteOpening &screen);

// A known patient's intake note opens on the signature field, ready to be signed as proposed;
// every other note opens on its text.
bool NoteOpensOnEditor(ENoteKind kind, bool IsNewPatient);

// Whether the editor still holds the proposal exactly as it was built. Line breaks count alike
// whatever their kind, since the editor control may hand back its own.
bool NoteIsUnedited(const QString &editorText, const QString &GeneratedNoteText);

struct TNoteRefreshState {
    bool noteCreated = false; // NoteIEN is set: the note exists on the server
    bool IsNewPatient = false;
    QString indicationCode; // edtICD9
    QString visitTypeCode;
    bool editorShown = false; // gbxDC is visible
    QString editorText;       // memDCnote
    QString GeneratedNoteText;
    QString NoteTitle;
    QString IntakeNoteTitle;
    QString InterimNoteTitle;
    QString DischargeNoteTitle;
};

enum class ENoteRefresh {
    KeepEditor,     // nothing to do
    RebuildIntake,  // empty the editor and run the intake builder
    RebuildInterim, // empty the editor and run the interim builder
    EmptyEditor,    // an untouched note of another title: the editor is left empty
    OpenIntake,     // open the intake note as its button does
};

// Run each time the Exit page is shown. A note the user has edited is never overwritten, and a
// new patient's intake note never takes the place of a discharge note being written.
ENoteRefresh NoteRefreshOnExitPage(const TNoteRefreshState &state);

enum class ENoteSigning {
    Retype,      // a code the server refused: typed again
    AskUnsigned, // no code: the user is asked whether to save the note unsigned
    Sign,
};

// "&Submit Note" with the code typed and the server's word on it; an empty code is the choice to
// save the note unsigned, never a wrong code.
ENoteSigning NoteSigningOf(const QString &code, bool codeValid);
