// The progress-note editor of the "Exit" page: the note's heading, its text in a fixed-pitch font
// so the dosing columns line up, the signature field and the two buttons whose captions tell
// the stage the note is in.
#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TNoteEditorGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TNoteEditorGroup(QWidget *parent = nullptr);

    // The editor opened on a proposed note: "&Cancel" discards it, "&Submit Note" files it.
    void ShowForSubmitting(const QString &caption, const QString &heading);
    // Back to the closed state: the editor empty, the captions and the signature field reset.
    void Reset();
    bool Submitting() const;
    QString SignatureCode() const;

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

private:
    void btnDCsignClick();
    void btnDCClick();
    void SetSubmitCaption();
    void SetViewEditCaption();
};
