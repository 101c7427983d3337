// The windows that ask for the SSH tunnel's user name and plink password when the command line
// does not give them.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// One question with one answer field; a masked field for a password.
class TfrmTunnelPrompt : public QDialog {
    Q_OBJECT
public:
    TfrmTunnelPrompt(const QString &caption, const QString &firstLine, const QString &secondLine, bool masked,
                     QWidget *parent = nullptr);

    QLabel *lblPrompt;
    QLabel *lblCommandLine;
    QLineEdit *edtAnswer;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

// What the user typed; empty when the window was cancelled.
QString AskSshUsername();
QString AskPlinkPassword();
