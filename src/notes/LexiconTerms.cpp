/*
 * Reads caret-separated lexicon lines into terms, arranges them as a sorted tree and builds the
 * caret-separated value of a chosen term. LexTreeFromLines leads the reading: it parses each line,
 * notes the children under their parent's line number, builds the entries recursively and sorts
 * every level. The functions keep no state between calls.
 */
#include "LexiconTerms.h"

#include "WorkstationFormats.h"

#include <algorithm>
#include <functional>

namespace {

// Pieces count from 1, while section counts from 0. A piece the line does not have comes back
// empty: in "A^B" piece 2 is "B" and piece 3 is "".
QString piece(const QString &line, int n) {
    return line.section(u'^', n - 1, n - 1);
}

} // namespace

LexTermFields LexTermFromLine(const QString &line) {
    LexTermFields term;
    term.KUID = piece(line, 1);
    term.Text = piece(line, 2);
    term.CodeSys = piece(line, 3);
    term.Code = piece(line, 4);
    term.TargetCode = piece(line, 6);
    // A missing or non-numeric piece converts to 0, which places the term at the top.
    term.ParentIndex = piece(line, 8).toInt();
    term.CodeIEN = term.CodeSys == QLatin1String("SNOMED CT") ? term.Code : piece(line, 9);
    // Missing and negative counts both become 0, so SortLexTree can take anything above 0 as a
    // usual code.
    term.UsedHere = std::max(0, piece(line, 10).toInt());
    term.Synonym = piece(line, 11);
    term.ResultLine = line;
    return term;
}

QString LexTermShownText(const LexTermFields &term) {
    QStringList marks;
    if (term.UsedHere > 0)
        marks << QStringLiteral("often used here");
    if (!term.Synonym.isEmpty())
        marks << QStringLiteral("synonym for ") + term.Synonym;
    // For example "Valve * often used here; synonym for MVR". LexTermMatchText cuts at the " *",
    // so the separator must keep beginning that way.
    return marks.isEmpty() ? term.Text : term.Text + QStringLiteral(" * ") + marks.join(QStringLiteral("; "));
}

bool IsNoLexMatch(const QStringList &lines) {
    return lines.isEmpty() || piece(lines.first(), 1) == QLatin1String("-1");
}

LexTermFields SearchingPlaceholder() {
    LexTermFields term;
    term.Text = QStringLiteral("Searching...");
    term.CodeSys = QStringLiteral("ICD-10-CM");
    return term;
}

void SortLexTree(QList<LexTreeEntry> &entries) {
    // The groups in their order: usual codes (the most filed first), synonyms' terms, the rest.
    const auto group = [](const LexTermFields &term) {
        // A term that is both often used and found through a synonym belongs to the first group:
        // UsedHere 3 gives 0 whatever Synonym holds.
        return term.UsedHere > 0 ? 0 : term.Synonym.isEmpty() ? 2 : 1;
    };
    std::stable_sort(entries.begin(), entries.end(), [&](const LexTreeEntry &a, const LexTreeEntry &b) {
        if (group(a.term) != group(b.term))
            return group(a.term) < group(b.term);
        // Decides only among the usual codes, since parsed terms of the other groups all have a
        // count of 0.
        if (a.term.UsedHere != b.term.UsedHere)
            return a.term.UsedHere > b.term.UsedHere;
        return a.term.Text.compare(b.term.Text, Qt::CaseInsensitive) < 0;
    });
    for (LexTreeEntry &entry : entries)
        SortLexTree(entry.children);
}

QList<LexTreeEntry> LexTreeFromLines(const QStringList &lines) {
    // The children of each line by number first (0 for the top), then the entries built from the
    // top down, since entries in a QList of values move while children are added.
    QList<LexTermFields> terms;
    // One slot more than there are lines, because slot 0 holds the top and lines count from 1.
    QList<QList<int>> childrenOf(lines.size() + 1);
    for (const QString &line : lines) {
        terms.append(LexTermFromLine(line));
        const int parent = terms.last().ParentIndex;
        childrenOf[parent >= 1 && parent < terms.size() ? parent : 0].append(int(terms.size()));
    }
    const std::function<QList<LexTreeEntry>(int)> entriesUnder = [&](int number) {
        QList<LexTreeEntry> out;
        for (int child : std::as_const(childrenOf[number])) {
            LexTreeEntry entry{terms[child - 1], {}};
            if (entry.term.hasSubTerms())
                entry.children.append({SearchingPlaceholder(), {}});
            entry.children.append(entriesUnder(child));
            out.append(entry);
        }
        return out;
    };
    QList<LexTreeEntry> tree = entriesUnder(0);
    SortLexTree(tree);
    return tree;
}

QString LexTermMatchText(const QString &text) {
    const qsizetype star = text.indexOf(QLatin1String(" *"));
    return star < 0 ? text : text.left(star);
}

// A SNOMED CT term leads with its target code and carries its own code in the text: target A, text
// B, code 5 and identifier 5 give "A^B (SNOMED CT 5)^5^SNOMED CT".
QString LexTermValue(const LexTermFields &term, int lexApp) {
    if (term.Code.isEmpty() || (lexApp != 12 && lexApp != 14))
        return {};
    if (term.CodeSys == QLatin1String("SNOMED CT"))
        return term.TargetCode + u'^' + term.Text + QStringLiteral(" (SNOMED CT ") + term.Code +
               QStringLiteral(")^") + term.CodeIEN + u'^' + term.CodeSys;
    return term.Code + u'^' + term.Text + u'^' + term.CodeIEN + u'^' + term.CodeSys;
}

// Has two pieces where LexTermValue gives four; only the code comes from the server's line.
QString LexCodeValue(const QString &lexCodeLine, const LexTermFields &term) {
    return piece(lexCodeLine, 1) + u'^' + term.Text;
}

bool isNumeric(const QString &text) {
    return WorkstationFormats::parseTypedNumber(text).has_value();
}

bool IsDeviceComplicationCode(const QString &codeSys, const QString &code) {
    // Two digits compared as text order like numbers: "T84.5" gives "84" and passes. The length
    // test comes first so that at(0) has a character to read.
    if (codeSys == QLatin1String("ICD-10-CM"))
        return code.size() >= 3 && code.at(0) == u'T' && code.mid(1, 2) >= QLatin1String("82") &&
               code.mid(1, 2) <= QLatin1String("85");
    // "996.74" passes on its "7" and "996.8" does not; "996." alone is too short to have a
    // character at 4.
    if (codeSys == QLatin1String("ICD-9-CM"))
        return code.startsWith(QLatin1String("996.")) && code.size() >= 5 && code.at(4) >= u'0' &&
               code.at(4) <= u'7';
    return false;
}

// Lines of other kinds are skipped, and a later line of the same kind replaces the earlier one.
LexSearchHint LexHintFromLines(const QStringList &lines) {
    LexSearchHint hint;
    for (const QString &line : lines) {
        if (piece(line, 1) == QLatin1String("CODE")) {
            hint.otherCodeSys = piece(line, 2);
            hint.otherCode = piece(line, 3);
            hint.otherText = piece(line, 4);
            hint.wordsHere = piece(line, 5);
        } else if (piece(line, 1) == QLatin1String("SPELL")) {
            hint.spelling = piece(line, 2);
        }
    }
    return hint;
}
