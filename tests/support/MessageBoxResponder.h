// Answers the application's message boxes during a test: every box is recorded with its text,
// caption and flags and answered from a script. A box the script did not expect, or whose text
// differs from what the script says, fails the running test.
#pragma once

#include <QList>
#include <QString>

class MessageBoxResponder {
public:
    struct Box {
        QString text;
        QString caption;
        int flags = 0;
    };

    MessageBoxResponder();  // installs itself
    ~MessageBoxResponder(); // puts the real box back

    MessageBoxResponder(const MessageBoxResponder &) = delete;
    MessageBoxResponder &operator=(const MessageBoxResponder &) = delete;

    // The next box is answered with this button; with a text, it must also show that text.
    void answer(int button, const QString &expectedText = QString());

    const QList<Box> &boxes() const { return shown; }
    bool allAnswersUsed() const { return script.isEmpty(); }

private:
    struct Answer {
        int button;
        QString expectedText;
    };
    int respond(const QString &text, const QString &caption, int flags);

    QList<Answer> script;
    QList<Box> shown;
};
