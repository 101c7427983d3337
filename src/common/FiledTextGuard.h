// Keeps out of a box whose text is filed the characters the server would not get as typed (see
// FiledText.h): what is typed, pasted or dropped with one of them is not added, and a message names
// them, so that nothing shown on the screen differs from what is filed.
#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

// The filing splits the text at "^" (lines joined into one piece, pieces of one line).
enum class TCaretRule { Allowed, Refused };

void GuardFiledText(QLineEdit *box, TCaretRule caret = TCaretRule::Allowed);
void GuardFiledText(QPlainTextEdit *box, TCaretRule caret = TCaretRule::Allowed);
