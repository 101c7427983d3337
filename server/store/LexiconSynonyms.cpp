/*
 * Keeps a table of synonyms and applies it to a search's words. Table entries are cut by the same
 * word splitter that callers can use for search text, and matching compares whole words in
 * sequence, so both sides must be split that way to meet. One operation rewrites the search once
 * per synonym found, while another marks which of its words belong to a synonym.
 */
#include "LexiconSynonyms.h"

#include "LexiconSources.h"

#include <QRegularExpression>

namespace {

// A search holds few synonyms; more expansions than this only repeat each other's terms.
constexpr qsizetype mostExpansions = 8;

// Where the words of a synonym start in the search's words, or -1.
qsizetype findWords(const QStringList &words, const QStringList &synonym, qsizetype from = 0) {
    // A synonym longer than the words left never enters the loop and gives -1.
    for (qsizetype at = from; at + synonym.size() <= words.size(); ++at)
        if (std::equal(synonym.begin(), synonym.end(), words.begin() + at))
            return at;
    return -1;
}

} // namespace

// Case and punctuation vanish here: "A-Fib" becomes "a" and "fib".
QStringList lexiconWords(const QString &text) {
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    return text.toLower().split(separators, Qt::SkipEmptyParts);
}

LexiconSynonyms LexiconSynonyms::shipped() {
    static const LexiconSynonyms table = [] {
        LexiconSynonyms read;
        read.add(LexiconSources::shippedSynonyms());
        return read;
    }();
    return table;
}

// Entries gather in a local list and join the table only after the last line has passed, so a
// refused text leaves the table unchanged.
std::optional<QString> LexiconSynonyms::add(const QByteArray &text) {
    QList<Synonym> added;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QString number = QString::number(i + 1);
        const QStringList sides = line.split(u'=');
        // value() gives an empty string for a side that is absent, so a line without "=" reaches
        // the check below instead of reading past the list.
        const QStringList words = lexiconWords(sides.value(0));
        const QStringList standsFor = lexiconWords(sides.value(1));
        if (sides.size() != 2 || words.isEmpty() || standsFor.isEmpty())
            return QStringLiteral("line %1: \"%2\" is not of the form \"words = the words they stand for\"")
                .arg(number, line);
        if (words == standsFor)
            return QStringLiteral("line %1: \"%2\" stands for itself").arg(number, line);
        added.append({sides[0].simplified(), words, standsFor});
    }
    FSynonyms.append(added);
    return std::nullopt;
}

// Each expansion replaces one synonym, at its first place only: with "af = atrial fibrillation",
// "af stroke" gives "atrial fibrillation stroke". The entry's table index goes with it; adding
// entries appends, so earlier indexes stay valid.
QList<LexiconSynonyms::Expansion> LexiconSynonyms::expansionsOf(const QStringList &words) const {
    QList<Expansion> out;
    for (qsizetype s = 0; s < FSynonyms.size() && out.size() < mostExpansions; ++s) {
        const Synonym &synonym = FSynonyms[s];
        const qsizetype at = findWords(words, synonym.words);
        if (at < 0)
            continue;
        QStringList expanded = words.mid(0, at);
        expanded.append(synonym.standsFor);
        expanded.append(words.mid(at + synonym.words.size()));
        out.append({s, expanded});
    }
    return out;
}

// Marks every occurrence, overlapping ones included, with one flag per word: "new af clinic" gives
// false, true, false.
QList<bool> LexiconSynonyms::synonymWords(const QStringList &words) const {
    QList<bool> marked(words.size(), false);
    for (const Synonym &synonym : FSynonyms)
        for (qsizetype at = findWords(words, synonym.words); at >= 0;
             at = findWords(words, synonym.words, at + 1))
            std::fill(marked.begin() + at, marked.begin() + at + synonym.words.size(), true);
    return marked;
}
