/*
 * Composes the sentence about the connection and lays out the notification window. The two are
 * separate: the window starts with an empty connection label, and the sentence is built from the
 * broker's sign-on fields by a free function.
 */
#include "frmSignonMessage.h"

#include "Trpcb.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

QString SignonConnectionLine(TRPCBroker &broker) {
    if (broker.SSOiLogonName.isEmpty())
        return QString();
    QString line = broker.SSOiLogonName + QStringLiteral(" has ");
    // The value 2 is what TSshTunnel::Start sets once its tunnel is up and a user name is known,
    // giving for example "X has an encrypted connection to Y using IPv4."
    if (broker.IPsecSecurity == 1)
        line += QStringLiteral("a secure connection to ");
    else if (broker.IPsecSecurity == 2)
        line += QStringLiteral("an encrypted connection to ");
    else
        line += QStringLiteral("a connection to ");
    line += broker.LogIn().DomainName + QStringLiteral(" using ");
    if (broker.IPprotocol == 4)
        line += QStringLiteral("IPv4.");
    else if (broker.IPprotocol == 6)
        line += QStringLiteral("IPv6.");
    return line;
}

TfrmSignonMsg::TfrmSignonMsg(TRPCBroker &broker, QWidget *parent) : TSignonWindowBase(broker, parent) {
    setWindowTitle(QStringLiteral("System Use Notification"));
    mmoMsg = newIntroArea("mmoMsg");
    lblConnection = new QLabel(this);
    lblConnection->setObjectName(QStringLiteral("lblConnection"));
    lblConnection->setWordWrap(true);
    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    // The stretches keep the button centred whatever the width.
    auto *button = new QHBoxLayout;
    button->addStretch();
    button->addWidget(BitBtn1);
    button->addStretch();
    auto *layout = new QVBoxLayout(this);
    // The stretch factor of 1 gives the text area the extra height when the window grows.
    layout->addWidget(mmoMsg, 1);
    layout->addWidget(lblConnection);
    layout->addLayout(button);

    // Has to follow the layout code, since the stored appearance and size apply to finished
    // controls.
    applyStoredAppearance(mmoMsg, QSize(720, 520));
    lblConnection->clear();
    // With the focus on the button instead of the text area, the space bar closes the window at
    // once.
    BitBtn1->setFocus();
}
