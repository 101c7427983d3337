// The visit's progress note: proposed from what the pages show, edited on the "Exit" page,
// created unsigned on the server when submitted, given a cosigner when the server asks for one,
// and signed with the visit or when the window closes.
#pragma once

#include "NoteEditorRules.h"
#include "NoteText.h"
#include "VisitStepBase.h"

#include <QPointer>

class TPendingConsults;

class TVisitNote : public TVisitStepBase {
    Q_OBJECT
public:
    TVisitNote(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs,
               TPendingConsults &consults, QObject *parent);

    // What the note builders quote, as the pages show it now.
    TNoteSnapshot NoteSnapshot() const;
    // The intake and interim buttons.
    void OpenNoteEditor(ENoteKind kind, QWidget *sender);
    // Each time the "Exit" page is shown: an untouched proposal follows the screen.
    void RefreshNoteOnExitPage();
    void SubmitNote();
    void CancelNoteEditor();
    // Sets the visit's location on the note and signs it: at the visit's completion, or on
    // closing when the user chooses to keep the note.
    void FilePendingNote();
    // Asked on closing once the record lock is given back.
    void FileOrDeleteNoteOnClosing();
    // At start, once the chart is this session's: the user's notes of the patient that an
    // unfinished visit left unfiled, each to be signed, edited or deleted.
    void OfferUnfiledNotes();

private:
    void BuildNote(ENoteKind kind);
    // "D&/C Note": the discharge reasons open on the Exit page.
    void OpenDischargePanel();

    TPendingConsults &FConsults;
    QPointer<QWidget> ReturnFocus;
};
