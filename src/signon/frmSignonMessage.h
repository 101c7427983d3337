// The "System Use Notification" window shown after a token sign-on: the server's introductory
// text and a line about the connection.
#pragma once

#include "SignonWindowBase.h"

class QLabel;
class QPushButton;

// "<logon name> has a connection to <domain> using IPv4." when the token route named the user;
// empty otherwise.
QString SignonConnectionLine(TRPCBroker &broker);

class TfrmSignonMsg : public TSignonWindowBase {
    Q_OBJECT
public:
    explicit TfrmSignonMsg(TRPCBroker &broker, QWidget *parent = nullptr);

    QTextBrowser *mmoMsg;
    QLabel *lblConnection;
    QPushButton *BitBtn1;
};
