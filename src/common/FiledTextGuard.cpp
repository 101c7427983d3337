#include "FiledTextGuard.h"

#include "FiledText.h"
#include "MessageBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>

namespace {

QString alsoRefused(TCaretRule caret) {
    return caret == TCaretRule::Refused ? QStringLiteral("^") : QString();
}

// The message waits for the edit to finish: a modal box inside the box's own change signal would
// run the event loop in the middle of its key or paste handling.
void tellRefused(QWidget *box, const QStringList &refused) {
    QTimer::singleShot(0, box, [box = QPointer<QWidget>(box), refused] {
        ShowMessageBox(RefusedCharactersMessage(refused), RefusedCharactersCaption,
                       MessageFlags::IconWarning);
        if (box)
            box->setFocus();
    });
}

} // namespace

void GuardFiledText(QLineEdit *box, TCaretRule caret) {
    // Only the user's edits are checked; the text before each is the one the last change left.
    struct Texts {
        QString previous;
        QString current;
    };
    auto texts = std::make_shared<Texts>(Texts{box->text(), box->text()});
    QObject::connect(box, &QLineEdit::textChanged, box, [box, texts](const QString &text) {
        // A refused edit's own change signal can arrive after the text was put back.
        if (text == texts->current || text != box->text())
            return;
        texts->previous = texts->current;
        texts->current = text;
    });
    QObject::connect(box, &QLineEdit::textEdited, box, [box, texts, caret](const QString &text) {
        // textChanged may come before or after textEdited for the same edit.
        const QString before = texts->current == text ? texts->previous : texts->current;
        const TTextChange change = ChangeBetween(before, text);
        const QStringList refused = RefusedCharacters(change.inserted, alsoRefused(caret));
        if (refused.isEmpty())
            return;
        box->setText(before);
        box->setCursorPosition(int(change.position + change.removed.size()));
        tellRefused(box, refused);
    });
}

void GuardFiledText(QPlainTextEdit *box, TCaretRule caret) {
    // A memo tells no user edit from the program's; the program only puts in text the server sent
    // or the screen shows, which passes anyway.
    auto accepted = std::make_shared<QString>(box->toPlainText());
    auto undoing = std::make_shared<bool>(false);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, accepted, undoing, caret] {
        if (*undoing)
            return;
        const QString text = box->toPlainText();
        const TTextChange change = ChangeBetween(*accepted, text);
        const QStringList refused = RefusedCharacters(change.inserted, alsoRefused(caret));
        if (refused.isEmpty()) {
            *accepted = text;
            return;
        }
        *undoing = true;
        QTextCursor cursor(box->document());
        cursor.setPosition(int(change.position));
        cursor.setPosition(int(change.position + change.inserted.size()), QTextCursor::KeepAnchor);
        cursor.insertText(change.removed);
        *undoing = false;
        QTextCursor caretAt = box->textCursor();
        caretAt.setPosition(int(change.position + change.removed.size()));
        box->setTextCursor(caretAt);
        tellRefused(box, refused);
    });
}
