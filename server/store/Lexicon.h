// The clinical lexicon in the store: code sets as trees of terms (chapter, sub-chapter, category,
// code) with a full-text index over their wording, and the searches the lookup window makes.
#pragma once

#include "Database.h"
#include "LexiconSources.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class LexiconSynonyms;
class Store;

struct LexTerm {
    qint64 id = 0;
    QString codeSys;
    QString code; // dotted; a range such as "I30-I52" for a chapter or sub-chapter
    QString text;
    QString targetCode; // the ICD-9-CM code a clinical term maps to
    bool hasChildren = false;
    int usedHere = 0; // filed this often in the last year, when among the clinic's usual codes
    QString synonym;  // the clinic's words it was found through; empty for the search's own words
};

// One full-text match of a search text over every code set: the terms its words (or its
// synonyms) find, ascending, with the synonym each came through. A session keeps its last one,
// so the count and the terms of one search cost a single match.
struct LexMatch {
    struct Row {
        qint64 id;
        qsizetype synonym; // -1: the search's own words
    };
    QString text;
    qint64 counts[3] = {}; // ICD-10-CM, ICD-9-CM, clinical terms
    QList<Row> rows;       // empty when there were more than a session keeps
    bool complete = false; // rows holds every term found
};

// Writes run inside the caller's transaction.
class Lexicon {
public:
    // Without synonyms a search finds what its own words find.
    explicit Lexicon(Store &store, const LexiconSynonyms *synonyms = nullptr)
        : store(store), synonyms(synonyms) {}

    // Puts the built-in code sets and the demo clinical terms in place of whatever the lexicon
    // holds. Throws StoreError when a built-in set cannot be read.
    void loadShipped();
    // Puts an order file's codes in place of the ICD-10-CM categories and codes, under the
    // chapters and sub-chapters already there; returns how many it loaded.
    int replaceIcd10cm(const QList<LexiconSources::CodeRow> &rows);

    // What a search text finds in one code set: when it is a code, that code's sub-terms (or the
    // code alone when it has none); otherwise every term with a word starting with each of the
    // text's words, in any order, and what the text finds with a synonym in place of the clinic's
    // words (those words then match whole). Terms found through a synonym come before the rest;
    // with usedSince, the codes filed at least twice since then come first, the most filed first.
    // kept: the session's last match, used when it is of this text and replaced when not.
    QList<LexTerm> search(const QString &codeSys, const QString &text, LexMatch *kept = nullptr,
                          std::optional<QDate> usedSince = std::nullopt);
    // The number of terms search() gives in the code set where the text finds the most.
    int mostMatches(const QString &text, LexMatch *kept = nullptr);
    std::optional<LexTerm> term(qint64 id);
    int termCount(const QString &codeSys);

    // The text with its misspelt words replaced by the index's words one or two edits away (the
    // nearest, then the most frequent), when the text finds fewer than a handful of terms in the
    // code set and the corrected text finds more.
    std::optional<QString> spellingSuggestion(const QString &codeSys, const QString &text,
                                              LexMatch *kept = nullptr);
    // The term of the other ICD code set that the text is the code of, when it is no code of this
    // set (ICD-9-CM for ICD-10-CM; ICD-10-CM for ICD-9-CM and clinical terms).
    std::optional<LexTerm> otherCodeSetTerm(const QString &codeSys, const QString &text);
    // The words of a term that find something in the code set: its text, or the text less its
    // first words ("Unspecified atrial fibrillation" becomes "atrial fibrillation"); empty when
    // no part finds anything.
    QString wordsFoundIn(const QString &codeSys, const QString &text);

private:
    void insertCodes(const QString &codeSys, const QList<LexiconSources::CodeRow> &rows, qint64 firstId,
                     const QHash<QString, qint64> &categoryParents);
    void insertClinicalTerms();
    void markParents(const QString &codeSys);
    void rebuildIndex();
    void rebuildWordTable();
    // The terms that have every word (as a prefix, or whole where marked), by their numbers.
    Query sqliteMatch(const QStringList &words, const QList<bool> &whole);
    Query postgresMatch(const QStringList &words, const QList<bool> &whole);
    std::optional<LexTerm> byCode(const QString &codeSys, const QString &text);
    QList<LexTerm> children(qint64 id);
    int childCount(qint64 id);
    LexMatch match(const QString &text);
    const LexMatch &matchOf(const QString &text, LexMatch *kept, LexMatch &own);
    QList<LexTerm> termsOf(const QList<LexMatch::Row> &rows);
    QHash<QString, int> usageSince(const QDate &since);
    int wordTerms(const QString &word);

    Store &store;
    const LexiconSynonyms *synonyms;
};
