// "Set Co-signer": chooses a note's cosigner, recorded on the note at once, or the ordering
// provider of local lab orders, which the caller then places. Its words name the one being chosen.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TQXListBox;

class TfrmCosign : public QDialog {
    Q_OBJECT
public:
    enum { CosignNone = 0, CosignNote = 1, CosignOrder = 2 };

    explicit TfrmCosign(QWidget *owner = nullptr);

    // Decides whether a cosigner (mode 1, for the note titled noteTitle) or an ordering provider
    // (mode 2) must be chosen and, when so, shows the dialog modally. "1" when one had to be.
    QString PrepareCosigner(int mode, const QString &noteTitle = {});
    // "&Cancel Note" / "&Cancel Order", and also Escape or closing the window: a note left
    // without the cosigner it needs is deleted, and no provider counts as chosen.
    void reject() override;

    // What the dialog works on and leaves behind.
    int CosignMode = CosignNone;
    QString NoteIEN;     // emptied when the user cancels the note
    QString ProviderIEN; // the note's author
    QString CosignerIEN;
    QString CosignerLine;

    QLabel *pnlTop;
    QLabel *lblCoSign;
    QLineEdit *edtCoSign;
    TQXListBox *lbCoSign;
    QPushButton *butCoSign;
    QPushButton *butXCoSign;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The names, hints and the typing hint for the note's cosigner or the orders' provider.
    void ShowWhoIsChosen(int mode);
    void ShowCandidates(const QString &startText);
    void TakeLine(const QString &line);
    void edtCoSignChange();
    void edtCoSignEnter();
    void butCoSignClick();
    // Mode 1: the cosigner goes on the note. Mode 2: nothing more here.
    void AcceptCosigner();
};
