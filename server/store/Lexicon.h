// The clinical lexicon in the store: code sets as trees of terms (chapter, sub-chapter, category,
// code) with a full-text index over their wording, and the searches the lookup window makes.
#pragma once

#include "LexiconSources.h"

#include <QList>
#include <QString>

#include <optional>

class Store;

struct LexTerm {
    qint64 id = 0;
    QString codeSys;
    QString code; // dotted; a range such as "I30-I52" for a chapter or sub-chapter
    QString text;
    QString targetCode; // the ICD-9-CM code a clinical term maps to
    bool hasChildren = false;
};

// Writes run inside the caller's transaction.
class Lexicon {
public:
    explicit Lexicon(Store &store) : store(store) {}

    // Puts the built-in code sets and the demo clinical terms in place of whatever the lexicon
    // holds. Throws StoreError when a built-in set cannot be read.
    void loadShipped();
    // Puts an order file's codes in place of the ICD-10-CM categories and codes, under the
    // chapters and sub-chapters already there; returns how many it loaded.
    int replaceIcd10cm(const QList<LexiconSources::CodeRow> &rows);

    // What a search text finds in one code set: when it is a code, that code's sub-terms (or the
    // code alone when it has none); otherwise every term with a word starting with each of the
    // text's words, in any order.
    QList<LexTerm> search(const QString &codeSys, const QString &text);
    // The number of terms search() gives in the code set where the text finds the most.
    int mostMatches(const QString &text);
    std::optional<LexTerm> term(qint64 id);
    int termCount(const QString &codeSys);

private:
    void insertCodes(const QString &codeSys, const QList<LexiconSources::CodeRow> &rows, qint64 firstId,
                     const QHash<QString, qint64> &categoryParents);
    void insertClinicalTerms();
    void markParents(const QString &codeSys);
    void rebuildIndex();
    std::optional<LexTerm> byCode(const QString &codeSys, const QString &text);
    QList<LexTerm> children(qint64 id);
    int childCount(qint64 id);

    Store &store;
};
