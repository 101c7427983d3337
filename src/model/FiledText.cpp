/*
 * Finds the characters that cannot be filed, words the refusal, and works out which stretch of a
 * text an edit changed. The list from RefusedCharacters is what RefusedCharactersMessage takes;
 * the message tests each entry against the code page again to tell characters the transport lacks
 * from separators. Text is walked in UTF-16 units, so the scan and the comparison both take care
 * to keep surrogate pairs whole.
 */
#include "FiledText.h"

#include "WireCodec.h"

#include <QChar>

namespace {

// How a character is named in the message: a combining mark alone would sit on the quote, so it
// is shown on the dotted circle that typography uses for it.
QString shown(const QString &character) {
    // Going through UCS-4 joins a surrogate pair, so the category is that of the whole character
    // and not of half of it.
    const char32_t code = character.toUcs4().value(0);
    if (QChar::category(code) == QChar::Mark_NonSpacing || QChar::category(code) == QChar::Mark_Enclosing)
        return QString(QChar(0x25CC)) + character;
    return character;
}

// Needs at least one entry, as takeLast may not be called on an empty list; the callers test for
// that. Three entries are joined as "a", "b" and "c".
QString quotedList(const QStringList &characters) {
    QStringList quoted;
    for (const QString &c : characters)
        quoted << u'"' + shown(c) + u'"';
    if (quoted.size() == 1)
        return quoted.first();
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace

QStringList RefusedCharacters(QStringView text, QStringView alsoRefused) {
    QStringList refused;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QStringView character = text.sliced(i, pair ? 2 : 1);
        // A pair is refused without asking the code page, since inCodePage is given a single
        // UTF-16 unit. A lone surrogate is tested as one unit like any other.
        const bool kept =
            pair ? false : Wire::inCodePage(text[i].unicode()) && !alsoRefused.contains(text[i]);
        if (!kept && !refused.contains(character))
            refused << character.toString();
        i += character.size();
    }
    return refused;
}

QString RefusedCharactersMessage(const QStringList &refused) {
    QStringList outside, separators;
    // An entry of one unit that the code page does have can only have been refused as a separator.
    for (const QString &c : refused)
        (c.size() == 1 && Wire::inCodePage(c[0].unicode()) ? separators : outside) << c;
    QStringList sentences;
    if (!outside.isEmpty())
        sentences << quotedList(outside) + QStringLiteral(" cannot be filed: the character set the server is "
                                                          "reached with (%1) has no such %2.")
                                               .arg(QString::fromLatin1(Wire::codePage()),
                                                    outside.size() == 1 ? QStringLiteral("character")
                                                                        : QStringLiteral("characters"));
    if (!separators.isEmpty())
        sentences << quotedList(separators) +
                         QStringLiteral(" cannot be used in this text: the server takes it as a separator.");
    sentences << QStringLiteral("What was typed or pasted has not been added.");
    return sentences.join(QStringLiteral("\r\n"));
}

TTextChange ChangeBetween(QStringView before, QStringView after) {
    qsizetype start = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (start < shorter && before[start] == after[start])
        ++start;
    // The suffix may use only what the prefix left of the shorter text, so the two never overlap.
    // From "aa" to "aaa" the prefix takes 2 and leaves 0, which gives position 2, nothing removed
    // and "a" inserted.
    qsizetype end = 0;
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    // A character outside the basic plane is never split between the kept and the changed part.
    if (start > 0 && QChar::isHighSurrogate(before[start - 1].unicode()))
        --start;
    if (end > 0 && QChar::isLowSurrogate(before[before.size() - end].unicode()))
        --end;
    return {start, before.sliced(start, before.size() - start - end).toString(),
            after.sliced(start, after.size() - start - end).toString()};
}
