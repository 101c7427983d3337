// The "Tarsa Sign-on" window: the server's introductory text above the access and verify code
// fields and the server, volume, UCI and port of the connection.
#pragma once

#include "SignonWindowBase.h"

#include <QStringList>

class ISignOnWindows;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The parts of an access-code field holding both codes: separated by semicolons or blanks, a part
// in double quotes taken whole.
QStringList SplitSignonCodes(const QString &fieldText);

class TfrmSignon : public TSignonWindowBase {
    Q_OBJECT
public:
    TfrmSignon(TRPCBroker &broker, ISignOnWindows &windows, QWidget *parent = nullptr);

    void SetServerDetails(const QString &server, const QString &volume, const QString &uci,
                          const QString &port);

    // The success mark: 1 once the user signed on.
    int Tag = 0;

    QTextBrowser *introText;
    QLabel *Image1;
    QLabel *lblAccessCode;
    QLabel *lblVerifyCode;
    QLineEdit *accessCode;
    QLineEdit *verifyCode;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QCheckBox *cbxChangeVerifyCode;
    QLabel *lblServer;
    QLabel *lblVolume;
    QLabel *lblUCI;
    QLabel *lblPort;

    // Closing the window is Cancel.
    void reject() override { btnCancelClick(); }

private:
    void btnOkClick();
    void btnCancelClick();

    ISignOnWindows &windows;
};
