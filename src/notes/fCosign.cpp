#include "fCosign.h"

#include "QXCtrls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCosign::TfrmCosign(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmCosign"));
    setWindowTitle(QStringLiteral("Set Co-signer"));
    pnlTop = new QLabel(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    QFont bold = pnlTop->font();
    bold.setBold(true);
    pnlTop->setFont(bold);
    edtCoSign = new QLineEdit(this);
    edtCoSign->setObjectName(QStringLiteral("edtCoSign"));
    edtCoSign->setAccessibleName(QStringLiteral("Enter the co-signer's name"));
    lbCoSign = new TQXListBox(this);
    lbCoSign->setObjectName(QStringLiteral("lbCoSign"));
    lbCoSign->setPieces(QStringLiteral("2,3"));
    lbCoSign->setAccessibleName(QStringLiteral("Select the co-signer"));
    butCoSign = new QPushButton(QStringLiteral("&OK"), this);
    butCoSign->setObjectName(QStringLiteral("butCoSign"));
    butCoSign->setToolTip(QStringLiteral("Click to accept the selected cosigner"));
    butXCoSign = new QPushButton(QStringLiteral("&Cancel"), this);
    butXCoSign->setObjectName(QStringLiteral("butXCoSign"));
    butXCoSign->setToolTip(QStringLiteral("Click to cancel co-signer selection"));
    connect(butCoSign, &QPushButton::clicked, this, &QDialog::accept);
    connect(butXCoSign, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTop);
    layout->addWidget(edtCoSign);
    layout->addWidget(lbCoSign);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(butCoSign);
    buttons->addWidget(butXCoSign);
    layout->addLayout(buttons);
}
