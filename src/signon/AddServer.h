// "Add Server": asks for a server's address, port and tunnel user name for the server list.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmAddServer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddServer(QWidget *parent = nullptr);

    QLabel *lblAddress;
    QLabel *lblPortNumber;
    QLabel *lblSSHUsername;
    QLabel *lblSample;
    QLineEdit *edtAddress;
    QLineEdit *edtPortNumber;
    QLineEdit *edtSSHusername;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
