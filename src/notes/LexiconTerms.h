// The lookup window's reading of lexicon answers, without widgets: one term per result line, the
// tree the lines make, the value a chosen term gives back, and whether a search text is a number.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct LexTermFields {
    QString KUID; // "+" for a term with sub-terms
    QString Text; // the code's description
    QString CodeSys;
    QString Code;
    QString CodeIEN;
    QString TargetCode;
    int ParentIndex = 0; // the 1-based line the term hangs under; 0 at the top
    QString ResultLine;
    int UsedHere = 0; // filed this often here in the last year: one of the clinic's usual codes
    QString Synonym;  // the clinic's words the term was found through

    bool hasSubTerms() const { return KUID == QLatin1String("+"); }
};

// Pieces 1 KUID, 2 text, 3 code system, 4 code, 6 target code, 8 parent line, 9 code identifier
// (a SNOMED CT term's identifier is its code), 10 how often it was filed here, 11 the synonym it
// was found through (servers before these two send neither).
LexTermFields LexTermFromLine(const QString &line);

// The text the tree shows: the description, then " * " and what the term is marked with
// ("often used here", "synonym for MVR").
QString LexTermShownText(const LexTermFields &term);

// The answer says no match: no lines, or a first line whose piece 1 is "-1".
bool IsNoLexMatch(const QStringList &lines);

// The child a "+" term shows until its sub-terms are loaded.
LexTermFields SearchingPlaceholder();

struct LexTreeEntry {
    LexTermFields term;
    QList<LexTreeEntry> children;
};

// The tree of result lines: a line hangs under the line its parent number names (the top when
// the number names no earlier line), a "+" term gets the placeholder child, and every level is
// sorted: the clinic's usual codes first (the most filed first), then the terms found through a
// synonym, then the rest, each by text ignoring case.
QList<LexTreeEntry> LexTreeFromLines(const QStringList &lines);
void SortLexTree(QList<LexTreeEntry> &entries);

// A term's text up to the " *" it may carry.
QString LexTermMatchText(const QString &text);

// The value a chosen term gives back, or empty when the code has to come from "QXWGVX LEXCODE"
// (a term without a code, or an application other than diagnoses (12) and problem-list terms (14)).
QString LexTermValue(const LexTermFields &term, int lexApp);
// The value from the first line of "QXWGVX LEXCODE".
QString LexCodeValue(const QString &lexCodeLine, const LexTermFields &term);

// The text converts completely to a decimal number with the workstation's decimal separator.
bool isNumeric(const QString &text);

// A chosen code that is a complication of a device or implant, which is seldom the reason for
// anticoagulation: ICD-10-CM T82-T85 and ICD-9-CM 996.0-996.7.
bool IsDeviceComplicationCode(const QString &codeSys, const QString &code);

// What the lookup offers after a search that found little ("QXAMLEX HINTS"): the term of the
// other code set that the search is the code of, with the words to search for it here, or the
// search spelt as the code sets spell it.
struct LexSearchHint {
    QString otherCodeSys, otherCode, otherText, wordsHere;
    QString spelling;
};
LexSearchHint LexHintFromLines(const QStringList &lines);
