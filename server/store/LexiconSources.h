// Where the lexicon's code sets come from: the ICD-10-CM and ICD-9-CM releases built into the
// server, a site's own ICD-10-CM order file, and the small demo set of clinical terms.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace LexiconSources {

inline const QString icd10cm = QStringLiteral("ICD-10-CM");
inline const QString icd9cm = QStringLiteral("ICD-9-CM");
inline const QString snomedCt = QStringLiteral("SNOMED CT");

// One code or heading of a release, its code without the dot. An order file names no chapter or
// sub-chapter, so those stay empty for its rows.
struct CodeRow {
    QString code;
    bool billable = false;
    QString description;
    QString category;
    QString subChapter;
    QString chapter;
};

struct ParsedCodes {
    QList<CodeRow> rows;
    QString error; // "line N: reason" when the input was refused; the rows are then empty
};

// The tab-separated tables shipped with the server (a heading line, then code, billable, short and
// long description, category, its title, sub-chapter and chapter).
ParsedCodes parseCodeTable(const QByteArray &text);

// The fixed-width ICD-10-CM order file: order number, code, billable flag, short and long
// description. Every line must be well formed and every code must follow its category.
ParsedCodes parseOrderFile(const QByteArray &text);

// The code sets built into the server, in file order.
ParsedCodes shippedIcd10cm();
ParsedCodes shippedIcd9cm();

// Demo clinical terms: a concept identifier with our own wording, mapped to an ICD-9-CM code.
struct ClinicalTerm {
    QString conceptId;
    QString text;
    QString icd9Code;
};
QList<ClinicalTerm> demoClinicalTerms();

// The synonym table shipped with the server (the clinic's words for what the code sets name).
QByteArray shippedSynonyms();

// "I48.91" for I4891 and "427.31" for 42731; ICD-9-CM external causes keep four characters
// before the dot ("E880.9").
QString dottedCode(const QString &codeSys, const QString &code);
// The form codes are looked up by: upper case, no dot, no blanks around it.
QString codeKey(const QString &text);

} // namespace LexiconSources
