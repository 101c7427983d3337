// Answering modal windows from a test. A modal window runs its own event loop, so the test's own
// code is suspended until it closes; the answer has to come from inside that loop.
#pragma once

#include <QWidget>
#include <functional>

// Waits (polling from the event loop, up to timeoutMs) for a modal window of type W to become the
// active modal widget and runs `answer` on it once. Returns at once; the answer happens later.
void answerModalWidget(std::function<bool(QWidget *)> matches, std::function<void(QWidget *)> answer,
                       int timeoutMs = 5000);

template <typename W> void answerModal(std::function<void(W *)> answer, int timeoutMs = 5000) {
    answerModalWidget([](QWidget *w) { return qobject_cast<W *>(w) != nullptr; },
                      [answer](QWidget *w) { answer(qobject_cast<W *>(w)); }, timeoutMs);
}
