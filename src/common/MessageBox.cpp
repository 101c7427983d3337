/*
 * Turns the flags into a Qt message box and the pressed button back into a number. A handler held
 * in one shared static is asked first and, when set, replaces the box entirely; otherwise the call
 * blocks until the box closes.
 */
#include "MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {

// Returned by reference, so the setter's assignment changes the very handler that later calls
// test.
MessageBoxHandler &installedHandler() {
    static MessageBoxHandler handler;
    return handler;
}

QMessageBox::Icon iconFor(int flags) {
    // The icon values share bits (48 is 16 + 32), so the masked field is compared whole: 36 gives
    // 32, a question.
    switch (flags & 0xF0) {
    case MessageFlags::IconError:
        return QMessageBox::Critical;
    case MessageFlags::IconQuestion:
        return QMessageBox::Question;
    case MessageFlags::IconWarning:
        return QMessageBox::Warning;
    case MessageFlags::IconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton first; // the default button, as the platform's box has it
    QMessageBox::StandardButton second;
    QMessageBox::StandardButton escape;
};

ButtonSet buttonsFor(int flags) {
    // Flags 292 (256 + 32 + 4) leave 4 here, Yes and No; unlisted values get a lone OK.
    switch (flags & 0x0F) {
    case MessageFlags::OkCancel:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel,
                QMessageBox::Cancel};
    case MessageFlags::YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No,
                QMessageBox::Cancel};
    case MessageFlags::YesNo:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No, QMessageBox::No};
    default:
        return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    }
}

int platformNumber(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return MessageButton::Ok;
    case QMessageBox::Yes:
        return MessageButton::Yes;
    case QMessageBox::No:
        return MessageButton::No;
    default:
        return MessageButton::Cancel;
    }
}

} // namespace

int ShowMessageBox(const QString &text, const QString &caption, int flags) {
    if (installedHandler())
        return installedHandler()(text, caption, flags);

    const ButtonSet set = buttonsFor(flags);
    QMessageBox box(iconFor(flags), caption, text, set.buttons);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // With a lone OK both entries are Ok, so DefaultSecond changes nothing there.
    box.setDefaultButton(flags & MessageFlags::DefaultSecond ? set.second : set.first);
    box.setEscapeButton(set.escape);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // If no button was clicked the escape answer stands: 7 for Yes/No, 1 for a lone OK.
    return platformNumber(clicked ? box.standardButton(clicked) : set.escape);
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
    installedHandler() = std::move(handler);
}
