// The visit's progress note: proposed from what the pages show, edited on the "Exit" page,
// created unsigned on the server when submitted, given a cosigner when the server asks for one,
// and signed with the visit or when the window closes.
#include "VisitNote.h"

#include "Clock.h"
#include "ComplicationText.h"
#include "ComplicationsPage.h"
#include "DemographicsPage.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "FilingAnswers.h"
#include "LetterBoxes.h"
#include "MemoLines.h"
#include "MessageBox.h"
#include "NewEntryPage.h"
#include "NoteCalls.h"
#include "NoteEditorGroup.h"
#include "PatientBanner.h"
#include "PendingConsults.h"
#include "PreferencesPage.h"
#include "QXCtrls.h"
#include "QXNet.h"
#include "RLQHash.h"
#include "Trpcb.h"
#include "fCosign.h"
#include "fUnfiledNotes.h"
#include "uInit.h"

#include <tuple>

TVisitNote::TVisitNote(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs,
                       TPendingConsults &consults, QObject *parent)
    : TVisitStepBase(visit, pages, dialogs, parent), FConsults(consults) {
    // Intake and interim notes are proposed at once from the pages. A discharge note first needs
    // its reasons, so it opens a panel and its text is generated later.
    connect(Pages.ExitPage, &TExitPage::noteWanted, this, [this](ENoteKind kind) {
        if (kind == ENoteKind::Discharge)
            OpenDischargePanel();
        else
            OpenNoteEditor(kind, Pages.ExitPage->NoteButton(kind));
    });
    TNoteEditorGroup *editor = Pages.ExitPage->NoteEditor();
    connect(editor, &TNoteEditorGroup::submitRequested, this, &TVisitNote::SubmitNote);
    connect(editor, &TNoteEditorGroup::cancelRequested, this, &TVisitNote::CancelNoteEditor);
    // "X" of the discharge reasons puts everything back as cancelling the editor does.
    connect(editor, &TNoteEditorGroup::closeRequested, this, &TVisitNote::CancelNoteEditor);
    connect(editor, &TNoteEditorGroup::completeRequested, this, [this] { Pages.ExitPage->FocusComplete(); });
}

// Starts from the clinic, session and visit values and then adds what the pages show at this
// moment, so a note built from it reflects entries that have not been filed yet.
TNoteSnapshot TVisitNote::NoteSnapshot() const {
    TNoteSnapshot screen = NoteSnapshotOfSession(Params, Session, Visit);
    screen.indicationText = Pages.PreferencesPage->IndicationText();
    screen.indicationCode = Pages.PreferencesPage->IndicationCode();
    screen.inrGoalText = Pages.PreferencesPage->Goal();
    screen.startDate = Pages.PreferencesPage->StartDate();
    screen.riskText = Pages.PreferencesPage->RiskText();
    screen.includeRisksInNote = Pages.PreferencesPage->RisksInNote();
    screen.lastInrValue = VisitSession.Inr.value;
    std::tie(screen.lastHctValue, screen.lastHctDate) = Pages.DemographicsPage->ShownHct();
    screen.LastIsHemoglobin = VisitSession.LastHct.isHemoglobin;
    const TNewEntryPage *entry = Pages.NewEntryPage;
    const TNewEntryPage::TDosingTexts dosing = entry->DosingTexts();
    screen.pillStrength = dosing.strengthShown;
    // value() gives an empty text for a day the list does not hold, where indexing past the end
    // would be undefined; all seven days are filled either way.
    for (int day = 0; day < 7; ++day) {
        screen.dayTablets[std::size_t(day)] = dosing.dayTablets.value(day);
        screen.dayMilligrams[std::size_t(day)] = dosing.dayMilligrams.value(day);
    }
    screen.totalTablets = dosing.tabletTotal;
    screen.totalMilligrams = dosing.milligramTotal;
    screen.recordTotalWeeklyDose = entry->RecordTotalWeeklyDose();
    screen.complications = ComplicationText(Pages.ComplicationsPage->Boxes());
    screen.visitLetterInstructionsInNote = Pages.ExitPage->LetterBoxes()->VisitInstructionsInNote();
    screen.missedLetterInstructionsInNote = Pages.ExitPage->LetterBoxes()->MissedInstructionsInNote();
    // The line compares the advice with the schedule in the dosing box and the dose in force, so
    // it rests on what is entered when the note is built and not on whether "Use advice" was
    // pressed.
    if (entry->DoseAdviceInNote())
        screen.doseAdviceLine = DoseAdviceNoteLine(
            VisitSession.DoseAdvice, DoseAdviceUseOf(VisitSession.DoseAdvice, dosing.dayTablets,
                                                     dosing.dayMilligrams, entry->MilligramsInForce()));
    return screen;
}

// Replaces whatever the editor holds, so callers must have settled that the user's text may go:
// OpenNoteEditor empties the editor first, and RefreshNoteOnExitPage asks NoteRefreshOnExitPage.
void TVisitNote::BuildNote(ENoteKind kind) {
    const TNoteSnapshot screen = NoteSnapshot();
    const bool intake = kind == ENoteKind::Intake;
    const QStringList lines = intake ? IntakeNoteLines(screen) : InterimNoteLines(screen);
    Pages.ExitPage->NoteEditor()->ShowNote(lines.join(u'\n') + u'\n', NoteHeading(kind));
    // The title is more than a heading: SubmitNote creates the record under it, and
    // FilePendingNote looks for consults only when it is the intake title.
    VisitSession.NoteTitle = intake ? Params.IntakeNoteTitle : Params.InterimNoteTitle;
    // Kept in the form NoteEditorText gives it, to be handed to NoteRefreshOnExitPage beside the
    // editor's present text when the Exit page is refreshed.
    VisitSession.GeneratedNoteText = NoteEditorText(lines);
}

void TVisitNote::OpenNoteEditor(ENoteKind kind, QWidget *sender) {
    const bool noData = Pages.ExitPage->NoEncounterData();
    const TNoteOpening opening{Pages.PreferencesPage->IndicationText(),
                               Pages.PreferencesPage->IndicationCode(), Params.FICD10Active,
                               VisitTypeCodeOf(Pages.ExitPage->VisitType(), noData, Params).code, noData};
    // Checked before anything is touched, so a refused opening leaves the editor, the note title
    // and the remembered focus as they were. The page change comes before the focus, since the box
    // to be focused is on the preferences page.
    if (const auto refusal = NoteOpeningRefusal(kind, opening)) {
        ShowMessageBox(refusal->text, refusal->caption, MessageFlags::IconWarning);
        if (refusal->focusIndication) {
            emit pageWanted(Pages.PreferencesPage);
            Pages.PreferencesPage->FocusIndicationBox();
        }
        return;
    }
    // The button that opened the editor; CancelNoteEditor gives the focus back to it.
    ReturnFocus = sender;
    TNoteEditorGroup *editor = Pages.ExitPage->NoteEditor();
    editor->ClearNote();
    BuildNote(kind);
    editor->ShowForSubmitting(NoteGroupCaption(kind, Params.ClinicName), NoteHeading(kind));
    Pages.ExitPage->ShowNoteEditor(true);
    if (NoteOpensOnEditor(kind, Session.IsNewPatient != 0))
        editor->FocusEditor();
    else
        editor->FocusSignature();
}

void TVisitNote::OpenDischargePanel() {
    // The visit type is passed empty and the no-data flag false, so the visit type chosen on the
    // Exit page plays no part in whether a discharge may be opened.
    const TNoteOpening opening{Pages.PreferencesPage->IndicationText(),
                               Pages.PreferencesPage->IndicationCode(), Params.FICD10Active, QString(),
                               false};
    if (const auto refusal = NoteOpeningRefusal(ENoteKind::Discharge, opening)) {
        ShowMessageBox(refusal->text, refusal->caption, MessageFlags::IconWarning);
        emit pageWanted(Pages.PreferencesPage);
        Pages.PreferencesPage->FocusIndicationBox();
        return;
    }
    ReturnFocus = Pages.ExitPage->NoteButton(ENoteKind::Discharge);
    // Setting the title here is what makes SubmitNote treat the submission as a discharge.
    // BuildNote is not called, so the text is still to come from the reasons when the note is
    // submitted.
    VisitSession.NoteTitle = Params.DischargeNoteTitle;
    Pages.ExitPage->ShowNoteEditor(false);
    Pages.ExitPage->NoteEditor()->ShowDischargePanel(Params.ClinicName, Clock::today());
}

// Only gathers the state and carries out the answer; the decision itself is
// NoteRefreshOnExitPage's. A new case there needs its branch in this switch.
void TVisitNote::RefreshNoteOnExitPage() {
    TNoteEditorGroup *editor = Pages.ExitPage->NoteEditor();
    TNoteRefreshState state;
    state.noteCreated = VisitSession.Progress.Done(TVisitStep::NoteCreated);
    state.IsNewPatient = Session.IsNewPatient != 0;
    state.indicationCode = Pages.PreferencesPage->IndicationCode();
    state.visitTypeCode =
        VisitTypeCodeOf(Pages.ExitPage->VisitType(), Pages.ExitPage->NoEncounterData(), Params).code;
    // isHidden() tells whether the editor itself was hidden. isVisible() would also be false while
    // the page around it is not on screen, and an open editor would then look closed.
    state.editorShown = !editor->isHidden();
    state.editorText = editor->NoteText();
    state.GeneratedNoteText = VisitSession.GeneratedNoteText;
    state.NoteTitle = VisitSession.NoteTitle;
    state.IntakeNoteTitle = Params.IntakeNoteTitle;
    state.InterimNoteTitle = Params.InterimNoteTitle;
    state.DischargeNoteTitle = Params.DischargeNoteTitle;
    switch (NoteRefreshOnExitPage(state)) {
    case ENoteRefresh::KeepEditor:
        break;
    case ENoteRefresh::RebuildIntake:
        BuildNote(ENoteKind::Intake);
        break;
    case ENoteRefresh::RebuildInterim:
        BuildNote(ENoteKind::Interim);
        break;
    case ENoteRefresh::EmptyEditor:
        editor->ClearNote();
        break;
    case ENoteRefresh::OpenIntake:
        OpenNoteEditor(ENoteKind::Intake, Pages.ExitPage->NoteButton(ENoteKind::Intake));
        break;
    }
}

// Runs in a fixed order: signature code, discharge confirmation, creation on the server, cosigner.
// Each return before CreateNoteRecord leaves no note on the server and the editor open. The note
// is not signed here; FilePendingNote does that later with the code still held by the editor.
void TVisitNote::SubmitNote() {
    TNoteEditorGroup *editor = Pages.ExitPage->NoteEditor();
    const QString code = editor->SignatureCode();
    const auto retype = [editor] { editor->RetypeSignature(); };
    const bool valid = SignatureCodeValid(code);
    // Without the server no code can be checked: the session has ended and the typed work was
    // offered for saving.
    if (ConnectionLost())
        return;
    switch (NoteSigningOf(code, valid)) {
    case ENoteSigning::Retype:
        ShowMessageBox(QStringLiteral("Please retype your signature code"),
                       QStringLiteral("Invalid Signature Code"), MessageFlags::IconWarning);
        retype();
        return;
    case ENoteSigning::AskUnsigned:
        if (ShowMessageBox(QStringLiteral("Would you like to save your note without signing?"),
                           QStringLiteral("Save Without Signature?"),
                           MessageFlags::YesNo | MessageFlags::IconQuestion) != MessageButton::Yes) {
            retype();
            return;
        }
        break;
    case ENoteSigning::Sign:
        break;
    }

    // Told by the title, which OpenDischargePanel set; BuildNote sets the intake or interim title
    // instead.
    const bool discharge = VisitSession.NoteTitle == Params.DischargeNoteTitle;
    if (discharge) {
        if (ShowMessageBox(QStringLiteral("Sending a Discharge note will also inactivate patient from "
                                          "anticoagulation clinic.  Send Note?"),
                           QStringLiteral("Confirm Discharge"),
                           MessageFlags::YesNo | MessageFlags::IconQuestion) != MessageButton::Yes)
            return;
        // Text already generated is not generated again. When generating it fails, the submission
        // stops before anything is created.
        if (!editor->DischargeTextGenerated() && !editor->GenerateDischargeText())
            return;
    }

    // Both are remembered because the lines below may change them for a note that is then refused.
    const QString earlierLocation = VisitSession.EncounterLocation;
    const QString earlierType = Session.EncounterType;
    const TEncounterChoice place =
        EncounterLocationOf(Pages.ExitPage->VisitType(), Pages.ExitPage->NoEncounterData(), Params);
    // A location the visit already has is kept, so the note joins the same encounter. An empty
    // type in the choice leaves the session's type alone.
    if (VisitSession.EncounterLocation.isEmpty()) {
        VisitSession.EncounterLocation = place.code;
        if (!place.EncounterType.isEmpty())
            Session.EncounterType = place.EncounterType;
    }
    QString answer;
    try {
        answer = CreateNoteRecord(Session.PatientIEN, VisitSession.NoteTitle, MemoLines(editor->NoteText()),
                                  NoteVisitString(VisitSession.EncounterLocation, Session.EncounterDateTime,
                                                  Session.EncounterType));
    } catch (const EBrokerError &error) {
        // The error text takes the place of the server's answer, so a broker error and a refusal
        // by the server share one path: no note number is found in either, and the text goes into
        // the message.
        answer = error.Message;
    }
    const auto ien = CreatedNoteIen(answer);
    if (ConnectionLost())
        return;
    if (!ien) {
        // Nothing exists on the server: the user keeps the note to try again or to copy out, and
        // the next try is placed by the visit type chosen by then.
        VisitSession.EncounterLocation = earlierLocation;
        Session.EncounterType = earlierType;
        ShowMessageBox(NoteCreationRefusal(answer), QStringLiteral("Note Not Created"),
                       MessageFlags::IconWarning);
        return;
    }
    // The signature box is hidden but not emptied: FilePendingNote still has to read the code from
    // it.
    editor->HideSignature();
    // From here on a note exists on the server. The number and the step mark belong together,
    // since NoteLeftUnsigned is given both when the visit is completed or the window closes.
    VisitSession.NoteIEN = *ien;
    VisitSession.Progress.Mark(TVisitStep::NoteCreated);

    TfrmCosign *cosign = Dialogs.Cosigner();
    cosign->NoteIEN = VisitSession.NoteIEN;
    cosign->ProviderIEN = Session.ProviderIEN;
    cosign->PrepareCosigner(TfrmCosign::CosignNote, VisitSession.NoteTitle);
    // Read back because the cosigner dialog can change it: the number comes back empty when the
    // note was cancelled there.
    VisitSession.NoteIEN = cosign->NoteIEN;
    // A discharge note cancelled at its cosigner is gone, and the note buttons with it: marking
    // the patient inactive anyway would discharge them without any note.
    if (discharge && !VisitSession.NoteIEN.isEmpty())
        Pages.PreferencesPage->SetDischarged();

    // One visit creates one note: with the buttons off, no second note can be started from them
    // once this one is on the server.
    Pages.ExitPage->DisableNoteButtons();
    Pages.ExitPage->HideNoteEditor();
    Pages.ExitPage->FocusComplete();
}

void TVisitNote::CancelNoteEditor() {
    Pages.ExitPage->NoteEditor()->Reset();
    Pages.ExitPage->HideNoteEditor();
    if (ReturnFocus)
        ReturnFocus->setFocus();
}

// Gives the note its location and then its signature. It returns at once when no unsigned note is
// left, so a visit without a note can call it too.
void TVisitNote::FilePendingNote() {
    if (!NoteLeftUnsigned(VisitSession.Progress, VisitSession.NoteIEN))
        return;
    // Marked before the server is called, so the step counts as done even if the update or the
    // signature below is refused. The user is told, and the note stays on the server.
    VisitSession.Progress.Mark(TVisitStep::NoteFiled);
    // A note can be created while the visit type gives no location; the clinic's no-data location
    // is then filed with it.
    if (VisitSession.EncounterLocation.isEmpty())
        VisitSession.EncounterLocation = Params.NoDataLocation;
    TNoteEditorGroup *editor = Pages.ExitPage->NoteEditor();
    // The location must be accepted before signing is tried. On a refusal the method stops here
    // and the note remains unsigned.
    if (!UpdateNoteRecord(VisitSession.NoteIEN, FilingLocationFields(VisitSession.EncounterLocation))) {
        ShowMessageBox(QStringLiteral("Problem encountered assigning a cosigner.\r\nPlease check in Medrix "
                                      "for the status of this note."),
                       QStringLiteral("Problem Assigning Cosigner"), MessageFlags::IconWarning);
        return;
    }
    // An empty code means the user chose in SubmitNote to save without signing; it is passed on
    // empty and not scrambled.
    const QString code = editor->SignatureCode();
    const QString answer =
        SignNoteRecord(VisitSession.NoteIEN, code.isEmpty() ? QString() : ScrambleText(code));
    // Emptied before the answer is looked at, so the code does not stay in the editor whether the
    // signature was accepted or refused.
    editor->ClearSignature();
    if (const auto refusal = FilingRefusal(answer)) {
        ShowMessageBox(*refusal, QStringLiteral("Note Not Signed"), MessageFlags::IconWarning);
        return;
    }
    // A window already closing has no consult panel to offer.
    if (VisitSession.NoteTitle == Params.IntakeNoteTitle && !VisitSession.Progress.Done(TVisitStep::Closing))
        FConsults.LookFor();
}

void TVisitNote::FileOrDeleteNoteOnClosing() {
    // Nobody is there to answer after a time-out, and the question would keep an unattended
    // session open: the note stays on the server unsigned, for its author to find.
    if (!NoteLeftUnsigned(VisitSession.Progress, VisitSession.NoteIEN) || InactivityTimedOut())
        return;
    // Yes takes the same path as completing the visit, including its messages. Any other answer
    // deletes the note.
    if (ShowMessageBox(QStringLiteral("You have a progress note, do you want to file it?"),
                       QStringLiteral("File Progress Note?"),
                       MessageFlags::YesNo | MessageFlags::IconQuestion) == MessageButton::Yes) {
        FilePendingNote();
        return;
    }
    if (const auto refusal = DeleteNoteRecord(VisitSession.NoteIEN))
        ShowMessageBox(QStringLiteral("Unable to delete note: ") + *refusal,
                       QStringLiteral("Deletion not Permitted"), MessageFlags::IconWarning);
    // Cleared even when the server refused the deletion: the user has been told, and this visit no
    // longer acts on that note.
    VisitSession.NoteIEN.clear();
}

// A failed lookup is told and then passed over, so opening the chart does not depend on it. With
// the connection lost there is no message here.
void TVisitNote::OfferUnfiledNotes() {
    QList<TUnfiledNote> notes;
    try {
        notes = FetchUnfiledNotes(Session.PatientIEN);
    } catch (const EBrokerError &error) {
        // The chart is open all the same; the notes are looked for again at the next start.
        if (!ConnectionLost())
            ShowMessageBox(
                QStringLiteral("Your unsigned notes for this patient could not be looked for:\r\n") +
                    error.Message,
                QStringLiteral("Unsigned Notes"), MessageFlags::IconWarning);
        return;
    }
    if (notes.isEmpty())
        return;
    // Modal and local to this call: exec() returns when the user closes the dialog, so notes
    // outlives its use there.
    TfrmUnfiledNotes dialog(notes, Params.NoDataLocation, Pages.ExitPage->window());
    dialog.exec();
}
