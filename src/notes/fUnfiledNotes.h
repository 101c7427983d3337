// "Unsigned Notes": the user's notes of this patient that were created and never filed with their
// visit; each may be signed (with edits of its text, if any), or deleted, or left for later.
#pragma once

#include "UnfiledNotes.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TfrmUnfiledNotes : public QDialog {
    Q_OBJECT
public:
    // location: the clinic's location for a note whose visit names none.
    TfrmUnfiledNotes(const QList<TUnfiledNote> &notes, const QString &NoDataLocation,
                     QWidget *owner = nullptr);

    // The notes not yet signed or deleted.
    const QList<TUnfiledNote> &Remaining() const { return notes; }

    QLabel *lblUnfiledTop;
    QListWidget *lbUnfiled;
    QPlainTextEdit *memUnfiled;
    QLineEdit *edtUnfiledSig;
    QPushButton *btnUnfiledSign;
    QPushButton *btnUnfiledEdit;
    QPushButton *btnUnfiledDelete;
    QPushButton *btnUnfiledLater;

private:
    void ShowSelected();
    void Edit();
    void Sign();
    void Delete();
    // The selected note is handled: off the list, and the dialog done when none is left.
    void Handled();
    int Selected() const;

    QList<TUnfiledNote> notes;
    QString NoDataLocation;
    // Edits of a note's text survive looking at another note, by note identifier.
    QHash<QString, QString> edits;
    int shownRow = -1;
};
