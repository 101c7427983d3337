/*
 * Installs itself as the message box handler, so that a box calls respond, which logs it and takes
 * the next scripted answer in order.
 */
#include "MessageBoxResponder.h"

#include "MessageBox.h"

#include <QTest>

MessageBoxResponder::MessageBoxResponder() {
    SetMessageBoxHandler([this](const QString &text, const QString &caption, int flags) {
        return respond(text, caption, flags);
    });
}

MessageBoxResponder::~MessageBoxResponder() {
    SetMessageBoxHandler({});
}

void MessageBoxResponder::answer(int button, const QString &expectedText) {
    script.append({button, expectedText});
}

int MessageBoxResponder::respond(const QString &text, const QString &caption, int flags) {
    // Logged before any check, so unexpected boxes are listed too.
    shown.append({text, caption, flags});
    const QByteArray shownText =
        QStringLiteral("\"%1\" (caption \"%2\", flags %3)").arg(text, caption).arg(flags).toUtf8();
    if (script.isEmpty()) {
        // qFail records the failure but does not leave the function, so the caller still needs a
        // button.
        QTest::qFail(("Unexpected message box " + shownText).constData(), __FILE__, __LINE__);
        // A harmless answer: the box's cancelling button.
        return (flags & 0x0F) == MessageFlags::Ok      ? MessageButton::Ok
               : (flags & 0x0F) == MessageFlags::YesNo ? MessageButton::No
                                                       : MessageButton::Cancel;
    }
    const Answer next = script.takeFirst();
    // Only a null text skips the check; an empty one demands an empty box. A mismatch still uses
    // up the answer.
    if (!next.expectedText.isNull() && next.expectedText != text)
        QTest::qFail(
            ("Expected message box \"" + next.expectedText.toUtf8() + "\" but got " + shownText).constData(),
            __FILE__, __LINE__);
    return next.button;
}
