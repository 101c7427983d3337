#include "ModalAnswer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

void answerModalWidget(std::function<bool(QWidget *)> matches, std::function<void(QWidget *)> answer,
                       int timeoutMs) {
    auto *poll = new QTimer(qApp);
    // Owned by the poll's handler, so a test that ends before the window came frees it too.
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool found = modal && matches(modal);
        if (!found && elapsed->elapsed() < timeoutMs)
            return;
        poll->stop();
        poll->deleteLater();
        if (found)
            answer(modal);
    });
    poll->start();
}
