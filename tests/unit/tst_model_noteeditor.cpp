// When a progress note may be started, and when showing the Exit page rebuilds the proposed note
// or keeps the user's edits.
#include "NoteEditorRules.h"

#include <QTest>

Q_DECLARE_METATYPE(ENoteKind)
Q_DECLARE_METATYPE(ENoteRefresh)
Q_DECLARE_METATYPE(ENoteSigning)
Q_DECLARE_METATYPE(TNoteRefreshState)

namespace {

// The third line holds a single blank on purpose, so that a row can remove it and show that blanks
// count as content.
const QString generated = "Patient continues to be followed in the Coumadin Clinic.\r\n\r\n \r\n";

// A known patient's interim note open and untouched; each row changes what it is about.
TNoteRefreshState OpenInterimNote() {
    // The fields for a new patient and for a note already on the server are not set here, so the
    // rows rely on both being false by default.
    TNoteRefreshState state;
    state.indicationCode = "I48.91";
    state.visitTypeCode = "99212";
    state.editorShown = true;
    // Editor and generated text are equal, which is what makes the note untouched; a row that
    // changes just one of them turns it into an edited note.
    state.editorText = generated;
    state.GeneratedNoteText = generated;
    state.IntakeNoteTitle = "ANTICOAGULATION START NOTE";
    state.InterimNoteTitle = "ANTICOAGULATION CLINIC NOTE";
    state.DischargeNoteTitle = "ANTICOAGULATION DISCHARGE NOTE";
    // The kind of the open note is known by comparing its title with the three configured ones. A
    // row changes the kind by assigning another of these titles.
    state.NoteTitle = state.InterimNoteTitle;
    return state;
}

// Changes a copy, so a state prepared for a known patient, edited or filed for instance, can be
// reused for a new one. The title is switched to the intake note as well; a row that wants another
// kind sets it afterwards.
TNoteRefreshState NewPatient(TNoteRefreshState state) {
    state.IsNewPatient = true;
    state.NoteTitle = state.IntakeNoteTitle;
    return state;
}

} // namespace

class TestModelNoteEditor : public QObject {
    Q_OBJECT
private slots:
    void openingRefusal_data();
    void openingRefusal();
    void unedited_data();
    void unedited();
    void refresh_data();
    void refresh();
    void signing_data();
    void signing();
};

void TestModelNoteEditor::openingRefusal_data() {
    QTest::addColumn<ENoteKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("icd10");
    QTest::addColumn<QString>("visitType");
    QTest::addColumn<bool>("noData");
    QTest::addColumn<QString>("message"); // empty: the editor opens
    QTest::addColumn<bool>("focusIndication");
    const QString indication = "Please choose a valid ICD-9-CM indication before proceeding";
    const QString gvx = "Please complete GVX Data before entering note.";
    QTest::newRow("everything chosen") << ENoteKind::Interim << "DVT"
                                       << "453.40" << false << "99212" << false << "" << false;
    QTest::newRow("no indication code") << ENoteKind::Intake << "DVT"
                                        << "" << false << "99212" << false << indication << true;
    // The code is there but the text is missing, and one missing part is enough to refuse. The
    // ICD-10 flag changes only the wording of the message.
    QTest::newRow("no indication text, coded in ICD-10")
        << ENoteKind::Interim << ""
        << "I82.40" << true << "99212" << false
        << "Please choose a valid ICD-10-CM indication before proceeding" << true;
    // With both missing, the user hears about the indication alone, so the order of the checks is
    // part of the rule.
    QTest::newRow("the indication is asked for before the visit type")
        << ENoteKind::Interim << ""
        << "" << false << "" << false << indication << true;
    QTest::newRow("no visit type") << ENoteKind::Intake << "DVT"
                                   << "453.40" << false << "" << false << gvx << false;
    // The visit type matters for the encounter data; where none is filed, the note opens without
    // it.
    QTest::newRow("no visit type, but no encounter data is filed")
        << ENoteKind::Interim << "DVT"
        << "453.40" << false << "" << true << "" << false;
    // A discharge note skips the check of the visit type but, as the next row shows, not that of
    // the indication.
    QTest::newRow("a discharge note needs no visit type") << ENoteKind::Discharge << "DVT"
                                                          << "453.40" << false << "" << false << "" << false;
    QTest::newRow("nor does it go without an indication") << ENoteKind::Discharge << "DVT"
                                                          << "" << false << "" << false << indication << true;
}

void TestModelNoteEditor::openingRefusal() {
    QFETCH(ENoteKind, kind);
    QFETCH(QString, text);
    QFETCH(QString, code);
    QFETCH(bool, icd10);
    QFETCH(QString, visitType);
    QFETCH(bool, noData);
    QFETCH(QString, message);
    QFETCH(bool, focusIndication);
    const std::optional<TNoteRefusal> refusal =
        NoteOpeningRefusal(kind, {text, code, icd10, visitType, noData});
    // An empty message in the row means that no refusal is expected. The focus column is read only
    // when there is one, so its value in the rows that open has no effect.
    QCOMPARE(refusal.has_value(), !message.isEmpty());
    if (refusal) {
        QCOMPARE(refusal->text, message);
        QCOMPARE(refusal->caption, QString("Incomplete Encounter Information"));
        QCOMPARE(refusal->focusIndication, focusIndication);
    }
}

void TestModelNoteEditor::unedited_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("unedited");
    QTest::newRow("exactly as built") << generated << true;
    // The three ways to end a line, CR LF, LF alone and CR alone, count as equal, because a text
    // editor may hand the text back with other line ends than it was given.
    QTest::newRow("the editor's own line feeds")
        << "Patient continues to be followed in the Coumadin Clinic.\n\n \n"
        << true;
    QTest::newRow("carriage returns alone")
        << "Patient continues to be followed in the Coumadin Clinic.\r\r \r" << true;
    QTest::newRow("one letter changed")
        << "Patient continues to be followed in the Coumadin clinic.\r\n\r\n \r\n"
        << false;
    // Only line ends are forgiven; a removed blank is an edit, and so is a change of case as in
    // the row above.
    QTest::newRow("the blank of a line removed")
        << "Patient continues to be followed in the Coumadin Clinic.\r\n\r\n\r\n"
        << false;
    QTest::newRow("a line added at the end")
        << "Patient continues to be followed in the Coumadin Clinic.\r\n\r\n \r\nCalled patient.\r\n"
        << false;
    // Deleting the whole text is an edit too. Taken as untouched, it would let a rebuild bring
    // back what the user removed.
    QTest::newRow("emptied by the user") << "" << false;
}

void TestModelNoteEditor::unedited() {
    QFETCH(QString, editor);
    QFETCH(bool, unedited);
    QCOMPARE(NoteIsUnedited(editor, generated), unedited);
}

void TestModelNoteEditor::refresh_data() {
    QTest::addColumn<TNoteRefreshState>("state");
    QTest::addColumn<ENoteRefresh>("refresh");
    const TNoteRefreshState interim = OpenInterimNote();

    QTest::newRow("untouched interim note is rebuilt") << interim << ENoteRefresh::RebuildInterim;
    TNoteRefreshState intake = interim;
    intake.NoteTitle = intake.IntakeNoteTitle;
    QTest::newRow("untouched intake note of a known patient is rebuilt")
        << intake << ENoteRefresh::RebuildIntake;
    TNoteRefreshState lineFeeds = interim;
    // Only the editor's side is changed and the generated text keeps CR LF, so this repeats the
    // line-end rule through the full decision.
    lineFeeds.editorText.replace("\r\n", "\n");
    QTest::newRow("the editor's line feeds leave it untouched") << lineFeeds << ENoteRefresh::RebuildInterim;
    TNoteRefreshState edited = interim;
    edited.editorText += "Called patient.\r\n";
    QTest::newRow("an edited note is kept") << edited << ENoteRefresh::KeepEditor;
    TNoteRefreshState filed = interim;
    // The text is still untouched here, so it is the filed note alone that blocks the rebuild.
    filed.noteCreated = true;
    QTest::newRow("a note on the server is never rebuilt") << filed << ENoteRefresh::KeepEditor;
    TNoteRefreshState closed = interim;
    closed.editorShown = false;
    QTest::newRow("no note open") << closed << ENoteRefresh::KeepEditor;
    TNoteRefreshState discharge = interim;
    // The title is neither intake nor interim, so there is no text to rebuild and the generated
    // one is taken out.
    discharge.NoteTitle = discharge.DischargeNoteTitle;
    QTest::newRow("untouched note of another title is emptied") << discharge << ENoteRefresh::EmptyEditor;
    TNoteRefreshState noVisitType = interim;
    // The missing visit type holds back a note just for a new patient; the last rows show that
    // counterpart.
    noVisitType.visitTypeCode.clear();
    QTest::newRow("a known patient's note needs no visit type to be rebuilt")
        << noVisitType << ENoteRefresh::RebuildInterim;

    // Same closed editor as above, but for a new patient with indication and visit type chosen the
    // page opens the intake note instead of leaving things alone.
    TNoteRefreshState newHidden = NewPatient(closed);
    QTest::newRow("new patient: the intake note opens by itself") << newHidden << ENoteRefresh::OpenIntake;
    QTest::newRow("new patient: untouched intake note is rebuilt")
        << NewPatient(interim) << ENoteRefresh::RebuildIntake;
    TNoteRefreshState newDischarge = NewPatient(interim);
    newDischarge.NoteTitle = newDischarge.DischargeNoteTitle;
    // Both texts are empty and therefore equal, so the note counts as untouched. A known patient's
    // untouched discharge note is emptied, whereas a new patient's is kept.
    newDischarge.editorText = newDischarge.GeneratedNoteText = "";
    QTest::newRow("new patient: a discharge note being written is left alone")
        << newDischarge << ENoteRefresh::KeepEditor;
    QTest::newRow("new patient: an edited note is kept") << NewPatient(edited) << ENoteRefresh::KeepEditor;
    QTest::newRow("new patient: a note on the server is never rebuilt")
        << NewPatient(filed) << ENoteRefresh::KeepEditor;
    TNoteRefreshState newNoVisitType = NewPatient(noVisitType);
    newNoVisitType.editorShown = false;
    QTest::newRow("new patient: no visit type yet") << newNoVisitType << ENoteRefresh::KeepEditor;
    TNoteRefreshState newVisitTypeZero = newNoVisitType;
    // "0" counts as no visit type, just like the empty text in the row above.
    newVisitTypeZero.visitTypeCode = "0";
    QTest::newRow("new patient: visit type 0") << newVisitTypeZero << ENoteRefresh::KeepEditor;
    TNoteRefreshState newNoIndication = newHidden;
    // Derived from the state that opens the intake note by itself, so the missing indication is
    // the one thing that prevents it.
    newNoIndication.indicationCode.clear();
    QTest::newRow("new patient: no indication yet") << newNoIndication << ENoteRefresh::KeepEditor;
    // The editor stays shown here, so a missing visit type holds back the rebuild of an open note
    // as well as the opening of a new one.
    TNoteRefreshState newUntouchedNoVisitType = NewPatient(noVisitType);
    QTest::newRow("new patient: an open note waits for the visit type too")
        << newUntouchedNoVisitType << ENoteRefresh::KeepEditor;
}

void TestModelNoteEditor::refresh() {
    QFETCH(TNoteRefreshState, state);
    QFETCH(ENoteRefresh, refresh);
    QCOMPARE(NoteRefreshOnExitPage(state), refresh);
}

// An empty field asks to save unsigned whatever the server says of an empty code; a typed code
// the server refuses is typed again.
void TestModelNoteEditor::signing_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<ENoteSigning>("signing");
    QTest::newRow("a valid code") << "PROVSIG1" << true << ENoteSigning::Sign;
    QTest::newRow("a refused code") << "WRONG" << false << ENoteSigning::Retype;
    QTest::newRow("no code, refused") << "" << false << ENoteSigning::AskUnsigned;
    QTest::newRow("no code, taken") << "" << true << ENoteSigning::AskUnsigned;
}

void TestModelNoteEditor::signing() {
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QFETCH(ENoteSigning, signing);
    QCOMPARE(NoteSigningOf(code, valid), signing);
}

QTEST_APPLESS_MAIN(TestModelNoteEditor)
#include "tst_model_noteeditor.moc"
