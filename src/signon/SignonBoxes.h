// The message boxes of the sign-on windows: the sign-on error box, the "Error Encountered" window
// (also the About box), and the plain boxes with the application's title. All are modal.
#pragma once

#include <QDialog>
#include <QString>

#include <exception>

class QPlainTextEdit;
class QPushButton;

// A memo of text in a fixed-width font with an OK button.
class TfrmErrMsg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmErrMsg(QWidget *parent = nullptr);
    void SetText(const QString &text);

    QPlainTextEdit *mmoErrorMessage;
    QPushButton *btnOK;
};

// The sign-on error box: owned by no window, the system's caption, the error icon.
void ShowSignOnError(const QString &text);
// The application's error handler while the window sign-on runs: the error's message in the
// sign-on error box.
void RPCBShowException(QObject *Sender, const std::exception &E);

// A box with the application's title and one OK button.
void ShowInformation(const QString &text, QWidget *parent = nullptr);
void ShowWarning(const QString &text, QWidget *parent = nullptr);
// A warning answered Yes (true) or No.
bool AskWarningYesNo(const QString &text, QWidget *parent = nullptr);
