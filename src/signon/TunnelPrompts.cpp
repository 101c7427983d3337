/*
 * Asks one question in a modal window and returns the typed text. Both public functions go through
 * ask, which builds the window, blocks in exec and reads the answer field while the window still
 * exists. Cancelling and confirming an empty field both give an empty string, so a caller cannot
 * tell them apart.
 */
#include "TunnelPrompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString ask(const QString &objectName, const QString &caption, const QString &firstLine,
            const QString &secondLine, bool masked, const QString &answerName) {
    TfrmTunnelPrompt prompt(caption, firstLine, secondLine, masked);
    prompt.setObjectName(objectName);
    // The constructor sets only the accessible description, so the short name a screen reader
    // announces is set here.
    prompt.edtAnswer->setAccessibleName(answerName);
    return prompt.exec() == QDialog::Accepted ? prompt.edtAnswer->text() : QString();
}

} // namespace

TfrmTunnelPrompt::TfrmTunnelPrompt(const QString &caption, const QString &firstLine,
                                   const QString &secondLine, bool masked, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    // The "&" makes the first letter of the line the shortcut: "Enter the username..." answers to
    // Alt+E, which moves to the answer field through the buddy set below. A first line therefore
    // has to begin with a letter.
    lblPrompt = new QLabel(QStringLiteral("&") + firstLine, this);
    lblPrompt->setObjectName("lblPrompt");
    lblCommandLine = new QLabel(secondLine, this);
    lblCommandLine->setObjectName("lblCommandLine");
    edtAnswer = new QLineEdit(this);
    edtAnswer->setObjectName("edtAnswer");
    edtAnswer->setAccessibleDescription(firstLine + secondLine);
    // A typed password is never shown, not even while the window is open.
    if (masked)
        edtAnswer->setEchoMode(QLineEdit::Password);
    lblPrompt->setBuddy(edtAnswer);
    btnOK = new QPushButton(tr("&OK"), this);
    btnOK->setObjectName("btnOK");
    // Enter in the answer field presses the default button, so the question can be answered from
    // the keyboard alone.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("&Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt);
    layout->addWidget(lblCommandLine);
    layout->addWidget(edtAnswer);
    layout->addLayout(buttons);
}

QString AskSshUsername() {
    return ask("frmSSHUsername", QStringLiteral("Enter SSH username"),
               QStringLiteral("Enter the username for the SSH connection:"),
               QStringLiteral("Or Enter it on the  command line as  SSHUser=username"), false,
               QStringLiteral("SSH user name"));
}

QString AskPlinkPassword() {
    return ask("frmPlinkpw", QStringLiteral("Enter Plink Password"),
               QStringLiteral("Enter your Plink Password - or enter it on the "),
               QStringLiteral("Command Line as  SSHpw=password"), true, QStringLiteral("Plink password"));
}
