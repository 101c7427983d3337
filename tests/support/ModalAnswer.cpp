/*
 * Polls every 10 ms until the active modal widget matches, then runs the answer once; on a timeout
 * it gives up silently.
 */
#include "ModalAnswer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

void answerModalWidget(std::function<bool(QWidget *)> matches, std::function<void(QWidget *)> answer,
                       int timeoutMs) {
    auto *poll = new QTimer(qApp);
    auto *elapsed = new QElapsedTimer;
    elapsed->start();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool found = modal && matches(modal);
        if (!found && elapsed->elapsed() < timeoutMs)
            return;
        // Stopped before answering, because the answer may open another event loop in which the
        // timer would fire again.
        poll->stop();
        poll->deleteLater();
        delete elapsed;
        if (found)
            answer(modal);
    });
    poll->start();
}
