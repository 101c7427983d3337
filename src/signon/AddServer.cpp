/*
 * Builds a small modal form and reports only OK or Cancel. It stores nothing itself:
 * TrpcConfig::btnNewClick runs it, reads the edit fields once exec() returns Accepted, and writes
 * the new entry to the server list. The widgets are public members for that reason.
 */
#include "AddServer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmAddServer::TfrmAddServer(QWidget *parent) : QDialog(parent) {
    setObjectName("frmAddServer");
    setWindowTitle(tr("Add Server"));
    // Removes the "?" button from the title bar, as the hints here are tool tips.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lblAddress = new QLabel(tr("Address:"));
    lblAddress->setObjectName("lblAddress");
    lblPortNumber = new QLabel(tr("Port Number:"));
    lblPortNumber->setObjectName("lblPortNumber");
    lblSSHUsername = new QLabel(tr("SSH Username:"));
    lblSSHUsername->setObjectName("lblSSHUsername");
    lblSample = new QLabel(tr("(xxxtarsa)"));
    lblSample->setObjectName("lblSample");

    edtAddress = new QLineEdit;
    edtAddress->setObjectName("edtAddress");
    edtAddress->setToolTip(tr("Enter Server Address, either as Server Name or IP Address"));
    edtPortNumber = new QLineEdit;
    edtPortNumber->setObjectName("edtPortNumber");
    edtPortNumber->setToolTip(tr("Enter the Port Number to use for this server"));
    // A port is a number; anything else would be stored in the server list and fail later.
    edtPortNumber->setValidator(new QIntValidator(1, 65535, edtPortNumber));
    edtSSHusername = new QLineEdit;
    edtSSHusername->setObjectName("edtSSHusername");
    lblAddress->setBuddy(edtAddress);
    lblPortNumber->setBuddy(edtPortNumber);
    lblSSHUsername->setBuddy(edtSSHusername);

    btnOK = new QPushButton(tr("OK"));
    btnOK->setObjectName("btnOK");
    // Enter presses OK from the edit fields.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"));
    btnCancel->setObjectName("btnCancel");

    auto *grid = new QGridLayout;
    grid->addWidget(lblAddress, 0, 0);
    // The address spans columns 1 and 2; the other edits stay in column 1, which leaves column 2
    // of the last row to the sample text.
    grid->addWidget(edtAddress, 0, 1, 1, 2);
    grid->addWidget(lblPortNumber, 1, 0);
    grid->addWidget(edtPortNumber, 1, 1);
    grid->addWidget(lblSSHUsername, 2, 0);
    grid->addWidget(edtSSHusername, 2, 1);
    grid->addWidget(lblSample, 2, 2);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    // The labels, edits and buttons were created without a parent; attaching their layouts to this
    // one makes the dialog their parent, so they are deleted with it.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    // The size is fixed, and the stretch between the grid and the buttons takes up the spare
    // height.
    setFixedSize(335, 139);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}
