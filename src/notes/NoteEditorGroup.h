// The progress-note editor of the "Exit" page: the note's heading, its text in a fixed-pitch font
// so the dosing columns line up, the signature field and the two buttons whose captions tell
// the stage the note is in. A discharge note starts from its reasons above the editor.
#pragma once

#include <QDate>
#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDischargePanel;

class TNoteEditorGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TNoteEditorGroup(QWidget *parent = nullptr);

    // The editor opened on a proposed note: "&Cancel" discards it, "&Submit Note" files it.
    void ShowForSubmitting(const QString &caption, const QString &heading);
    // The discharge note's reasons, the editor and the signature field hidden until a reason is
    // turned into text; `today` is the date the discontinuation is dated by default.
    void ShowDischargePanel(const QString &ClinicName, QDate today);
    // "&View/Edit" of a discharge note: the ticked reason becomes the note's first lines and the
    // editor opens; false, with the user told what is missing, when it cannot yet.
    bool GenerateDischargeText();
    bool DischargeTextGenerated() const { return FDischargeGenerated; }
    // Back to the closed state: the editor empty, the reasons unticked, the captions and the
    // signature field reset.
    void Reset();
    bool Submitting() const;
    QString SignatureCode() const;
    // The caret starts at the top for a screen reader, which reads from it.
    void FocusEditor();
    QString NoteText() const;
    // A proposed note with its heading; an empty text empties the editor.
    void ShowNote(const QString &text, const QString &heading);
    void ClearNote();
    // The code is asked again: the field emptied, with the focus.
    void RetypeSignature();
    void FocusSignature();
    // The note exists on the server: its code is asked when the visit is completed.
    void HideSignature();
    void ClearSignature();

    TDischargePanel *pnlDCTop;
    QPushButton *btnDCGClose;
    QWidget *pnlNote; // the heading and the editor
    QLabel *lblNBox;
    QLabel *lblEditHere;
    QPlainTextEdit *memDCnote;
    QLabel *lblSigDC;
    QLineEdit *edtSigDC;
    QPushButton *btnDC;
    QPushButton *btnDCsign;

signals:
    // "&Submit Note" was pressed, or Enter in the signature field.
    void submitRequested();
    // "&Cancel" was pressed while the editor is open.
    void cancelRequested();
    // The sign button in any other stage: the visit's completion is next.
    void completeRequested();
    // "X" of the discharge reasons.
    void closeRequested();

private:
    void btnDCsignClick();
    void btnDCClick();
    void SetSubmitCaption();
    void SetViewEditCaption();
    void SetSignCaption();
    void SetCancelCaption();
    void NoteTextChanged();

    QString FClinicName;
    QString FDischargeText;
    bool FDischargeGenerated = false;
};
