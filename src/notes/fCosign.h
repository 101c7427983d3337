// "Set Co-signer": chooses a note's cosigner or the ordering provider of local lab orders.
// The controls are in place; choosing and the server look-ups come with note filing.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TQXListBox;

class TfrmCosign : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCosign(QWidget *owner = nullptr);

    QLabel *pnlTop;
    QLineEdit *edtCoSign;
    TQXListBox *lbCoSign;
    QPushButton *butCoSign;
    QPushButton *butXCoSign;
};
