// Answering the sign-on windows' message boxes and questions from a test.
#pragma once

#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>

// Answers the next message box with a button and records its text and caption.
struct BoxRecorder {
    QStringList texts;
    QStringList captions;
    QList<QMessageBox::Icon> icons;

    void answerNext(QMessageBox::StandardButton button = QMessageBox::Ok) {
        answerModal<QMessageBox>([this, button](QMessageBox *box) {
            texts.append(box->text());
            captions.append(box->windowTitle());
            icons.append(box->icon());
            box->button(button)->click();
        });
    }
};

// A check box or radio button reacts to clicks on its indicator and caption, not anywhere in its
// (possibly stretched) box.
inline void clickIndicator(QAbstractButton *button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Answers a modal window; whatever a check inside the answer did, the window is closed afterwards
// so that a failing check cannot leave the test waiting on it.
template <typename W> void answerWindow(std::function<void(W *)> answer, int timeoutMs = 5000) {
    answerModal<W>(
        [answer](W *window) {
            const auto closing = qScopeGuard([window] {
                if (window->isVisible())
                    window->done(QDialog::Rejected);
            });
            answer(window);
        },
        timeoutMs);
}
