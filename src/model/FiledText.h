// What may be typed into a box whose text is filed: every character must reach the server as it
// was typed, so one the transport's code page lacks (it would arrive as "?") is refused, and so is
// a separator the filing itself splits at.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The characters of the text that cannot be filed, each once, in the order they first appear: those
// outside the code page and those of alsoRefused. A character outside the basic plane is one entry.
QStringList RefusedCharacters(QStringView text, QStringView alsoRefused = {});

// The message that names them; for one outside the code page it says which code page that is.
QString RefusedCharactersMessage(const QStringList &refused);
inline const QString RefusedCharactersCaption = QStringLiteral("Characters Not Allowed");

// Where the box's text was changed: the changed part of the old text is replaced by the changed
// part of the new one, at the same place.
struct TTextChange {
    qsizetype position = 0;
    QString removed;
    QString inserted;
};
TTextChange ChangeBetween(QStringView before, QStringView after);
