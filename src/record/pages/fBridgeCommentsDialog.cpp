/*
 * Holds free text in a modal memo that the caller fills with ShowLines or Clear and reads back
 * with Lines. OK and Cancel only set the dialog's result: after Cancel the memo still holds the
 * edits, so the caller must check the result before reading.
 */
#include "fBridgeCommentsDialog.h"

#include "FiledTextGuard.h"
#include "MemoLines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TBridgeCommentDlg::TBridgeCommentDlg(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("BridgeCommentDlg"));
    setWindowTitle(QStringLiteral("Bridging Comments"));
    setModal(true);
    memBridge = new QPlainTextEdit(this);
    memBridge->setObjectName(QStringLiteral("memBridge"));
    GuardFiledText(memBridge, TCaretRule::Refused);
    // Tab goes on to the buttons, as in the window's memos; a keyboard user is not kept inside.
    memBridge->setTabChangesFocus(true);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(QStringLiteral("Enter Comments:"), this);
    caption->setBuddy(memBridge);
    layout->addWidget(caption);
    layout->addWidget(memBridge);
    // Created without a parent; addLayout below hands it to the dialog's layout, which then owns
    // it.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(420, 260);
}

QStringList TBridgeCommentDlg::Lines() const {
    return ProfileMemoLines(memBridge->toPlainText());
}

void TBridgeCommentDlg::ShowLines(const QStringList &lines) {
    // Replaces the whole text and drops the undo history; {"a", "b"} shows as two lines, an empty
    // list as an empty memo.
    memBridge->setPlainText(lines.join(u'\n'));
}

void TBridgeCommentDlg::Clear() {
    memBridge->clear();
}
