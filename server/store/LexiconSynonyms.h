// The clinic's words for what the code sets name otherwise ("AF", "MVR", "mechanical heart
// valve"): a table shipped with the server, which a site may extend with a file of its own.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The words of a search as the full-text index sees them: letters and digits, lower case.
QStringList lexiconWords(const QString &text);

class LexiconSynonyms {
public:
    struct Synonym {
        QString shown; // the clinic's words as the table spells them, for the mark on what they find
        QStringList words;
        QStringList standsFor;
    };
    // The search with the clinic's words replaced by what they stand for.
    struct Expansion {
        qsizetype synonym; // index into synonyms()
        QStringList words;
    };

    // The table shipped with the server. Throws nothing: a shipped table that does not read is a
    // fault of the build, which the tests catch, and leaves the table empty.
    static LexiconSynonyms shipped();

    // Adds the lines of a table; on a line that is not a mapping, returns "line N: why" and
    // leaves the table as it was.
    std::optional<QString> add(const QByteArray &text);

    const QList<Synonym> &synonyms() const { return FSynonyms; }
    // Every synonym the search's words hold (as consecutive whole words), each as the search
    // with those words replaced, at most a few.
    QList<Expansion> expansionsOf(const QStringList &words) const;
    // The positions of the search's words that belong to a synonym it holds.
    QList<bool> synonymWords(const QStringList &words) const;

private:
    QList<Synonym> FSynonyms;
};
