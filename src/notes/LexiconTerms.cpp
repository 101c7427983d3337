#include "LexiconTerms.h"

#include "WorkstationFormats.h"

#include <algorithm>
#include <functional>

namespace {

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
    term.ParentIndex = piece(line, 8).toInt();
    term.CodeIEN = term.CodeSys == QLatin1String("SNOMED CT") ? term.Code : piece(line, 9);
    term.ResultLine = line;
    return term;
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
    std::stable_sort(entries.begin(), entries.end(), [](const LexTreeEntry &a, const LexTreeEntry &b) {
        return a.term.Text.compare(b.term.Text, Qt::CaseInsensitive) < 0;
    });
    for (LexTreeEntry &entry : entries)
        SortLexTree(entry.children);
}

QList<LexTreeEntry> LexTreeFromLines(const QStringList &lines) {
    // Built as a flat list with parent links first, since the entries move while children are
    // added to a QList of values.
    struct Flat {
        LexTermFields term;
        int parent; // index into the flat list, -1 at the top
    };
    QList<Flat> flat;
    for (const QString &line : lines) {
        const LexTermFields term = LexTermFromLine(line);
        const int parent =
            term.ParentIndex >= 1 && term.ParentIndex <= flat.size() ? term.ParentIndex - 1 : -1;
        flat.append({term, parent});
    }
    const std::function<QList<LexTreeEntry>(int)> childrenOf = [&](int parent) {
        QList<LexTreeEntry> out;
        for (int i = 0; i < flat.size(); ++i) {
            if (flat[i].parent != parent)
                continue;
            LexTreeEntry entry{flat[i].term, {}};
            if (entry.term.hasSubTerms())
                entry.children.append({SearchingPlaceholder(), {}});
            entry.children.append(childrenOf(i));
            out.append(entry);
        }
        return out;
    };
    QList<LexTreeEntry> tree = childrenOf(-1);
    SortLexTree(tree);
    return tree;
}

QString LexTermMatchText(const QString &text) {
    const qsizetype star = text.indexOf(QLatin1String(" *"));
    return star < 0 ? text : text.left(star);
}

QString LexTermValue(const LexTermFields &term, int lexApp) {
    if (term.Code.isEmpty() || (lexApp != 12 && lexApp != 14))
        return {};
    if (term.CodeSys == QLatin1String("SNOMED CT"))
        return term.TargetCode + u'^' + term.Text + QStringLiteral(" (SNOMED CT ") + term.Code +
               QStringLiteral(")^") + term.CodeIEN + u'^' + term.CodeSys;
    return term.Code + u'^' + term.Text + u'^' + term.CodeIEN + u'^' + term.CodeSys;
}

QString LexCodeValue(const QString &lexCodeLine, const LexTermFields &term) {
    return piece(lexCodeLine, 1) + u'^' + term.Text;
}

bool isNumeric(const QString &text) {
    return WorkstationFormats::parseNumber(text).has_value();
}
