#include "Lexicon.h"

#include "Store.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

using namespace LexiconSources;

namespace {

// Each code set numbers its terms in a block of its own, so that counting a search's matches per
// code set needs the full-text index alone, not the terms themselves.
constexpr qint64 blockSize = 1'000'000;

qint64 firstIdOf(const QString &codeSys) {
    if (codeSys == icd10cm)
        return 1 * blockSize;
    if (codeSys == icd9cm)
        return 2 * blockSize;
    return 3 * blockSize;
}

const QString codeSets[] = {icd10cm, icd9cm, snomedCt};

enum Level { Chapter = 1, SubChapter = 2, Category = 3, Code = 4 };

struct NewTerm {
    qint64 id;
    QString code;
    QString key;
    QString text;
    std::optional<qint64> parent;
    Level level;
    QString targetCode;
};

void insertTerm(Database &db, const QString &codeSys, const NewTerm &term) {
    Query insert =
        db.query("INSERT INTO lexicon_terms (id, code_sys, code, code_key, text, parent_id, level, "
                 "target_code) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    insert.bind(1, term.id).bind(2, codeSys).bind(3, term.code).bind(4, term.key).bind(5, term.text);
    if (term.parent)
        insert.bind(6, *term.parent);
    else
        insert.bind(6, std::nullopt);
    insert.bind(7, int(term.level)).bind(8, term.targetCode).exec();
}

LexTerm termFrom(const Query &q) {
    return {q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4), q.integer(5) != 0};
}

// Every word of the search as a prefix, all of them required: "fib atr" finds "Atrial fibrillation".
QString matchExpression(const QString &text) {
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    QStringList words;
    for (const QString &word : text.split(separators, Qt::SkipEmptyParts))
        words << u'"' + word + QStringLiteral("\"*");
    return words.join(u' ');
}

// A chapter or sub-chapter as a heading: its title and the range of categories it holds.
struct Heading {
    QString title;
    std::optional<qsizetype> chapter; // a sub-chapter's chapter, by its place in the list
    QString first, last;
    qint64 id = 0;
};

void widen(Heading &heading, const QString &category) {
    if (heading.first.isEmpty() || category < heading.first)
        heading.first = category;
    if (category > heading.last)
        heading.last = category;
}

} // namespace

void Lexicon::loadShipped() {
    store.db().execScript("DELETE FROM lexicon_terms");
    for (const auto &[codeSys, parsed] :
         {std::pair{icd10cm, shippedIcd10cm()}, std::pair{icd9cm, shippedIcd9cm()}}) {
        if (!parsed.error.isEmpty())
            throw StoreError(QStringLiteral("%1: %2").arg(codeSys, parsed.error).toStdString());
        // Chapters and sub-chapters in the order they first come, with their ranges.
        QList<Heading> headings;
        QHash<QString, qsizetype> chapterAt, subChapterAt;
        for (const CodeRow &row : parsed.rows) {
            if (!chapterAt.contains(row.chapter)) {
                chapterAt.insert(row.chapter, headings.size());
                headings.append({row.chapter, std::nullopt, {}, {}, 0});
            }
            const QString subKey = row.chapter + u'\t' + row.subChapter;
            // A chapter that is its own only sub-chapter holds its categories itself.
            if (row.subChapter.compare(row.chapter, Qt::CaseInsensitive) == 0)
                subChapterAt.insert(subKey, chapterAt.value(row.chapter));
            if (!subChapterAt.contains(subKey)) {
                subChapterAt.insert(subKey, headings.size());
                headings.append({row.subChapter, chapterAt.value(row.chapter), {}, {}, 0});
            }
            widen(headings[chapterAt.value(row.chapter)], row.category);
            if (subChapterAt.value(subKey) != chapterAt.value(row.chapter))
                widen(headings[subChapterAt.value(subKey)], row.category);
        }
        qint64 id = firstIdOf(codeSys);
        for (Heading &heading : headings) {
            heading.id = id++;
            // Written as a range even for one category, so that no heading has a category's code.
            const QString range = heading.first + u'-' + heading.last;
            std::optional<qint64> parent;
            if (heading.chapter)
                parent = headings[*heading.chapter].id;
            insertTerm(store.db(), codeSys,
                       {heading.id,
                        range,
                        codeKey(range),
                        heading.title,
                        parent,
                        heading.chapter ? SubChapter : Chapter,
                        {}});
        }
        QHash<QString, qint64> categoryParents;
        for (const CodeRow &row : parsed.rows)
            if (row.code == row.category)
                categoryParents.insert(row.code,
                                       headings[subChapterAt.value(row.chapter + u'\t' + row.subChapter)].id);
        insertCodes(codeSys, parsed.rows, id, categoryParents);
        markParents(codeSys);
    }
    insertClinicalTerms();
    rebuildIndex();
}

int Lexicon::replaceIcd10cm(const QList<CodeRow> &rows) {
    // A category goes under the sub-chapter whose range holds it.
    struct Range {
        QString first, last;
        qint64 id;
    };
    QList<Range> ranges;
    Query q = store.db().query("SELECT id, code_key FROM lexicon_terms WHERE code_sys = ?1 AND level = ?2");
    q.bind(1, icd10cm).bind(2, SubChapter);
    while (q.next()) {
        const QStringList ends = q.text(1).split(u'-');
        ranges.append({ends.first(), ends.last(), q.integer(0)});
    }
    QHash<QString, qint64> categoryParents;
    for (const CodeRow &row : rows)
        if (row.code == row.category)
            for (const Range &range : ranges)
                if (row.code >= range.first && row.code <= range.last)
                    categoryParents.insert(row.code, range.id);

    store.db()
        .query("DELETE FROM lexicon_terms WHERE code_sys = ?1 AND level >= ?2")
        .bind(1, icd10cm)
        .bind(2, Category)
        .exec();
    Query last = store.db().query("SELECT max(id) FROM lexicon_terms WHERE code_sys = ?1");
    last.bind(1, icd10cm).next();
    const qint64 firstId = last.isNull(0) ? firstIdOf(icd10cm) : last.integer(0) + 1;
    if (firstId + rows.size() > firstIdOf(icd10cm) + blockSize)
        throw StoreError(QStringLiteral("%1 codes are more than the lexicon keeps for one code set")
                             .arg(rows.size())
                             .toStdString());
    insertCodes(icd10cm, rows, firstId, categoryParents);
    markParents(icd10cm);
    rebuildIndex();
    return int(rows.size());
}

void Lexicon::insertCodes(const QString &codeSys, const QList<CodeRow> &rows, qint64 firstId,
                          const QHash<QString, qint64> &categoryParents) {
    // A few categories come after their own codes in the release's order, so every code is numbered
    // before any parent is looked up, and the parents are checked when the transaction ends.
    store.db().execScript("PRAGMA defer_foreign_keys = ON");
    QHash<QString, qint64> idOfCode;
    for (qsizetype i = 0; i < rows.size(); ++i)
        idOfCode.insert(rows[i].code, firstId + i);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const CodeRow &row = rows[i];
        // A code's parent is the longest shorter code of the set that it starts with; the
        // category is always one.
        std::optional<qint64> parent;
        if (row.code == row.category) {
            if (categoryParents.contains(row.code))
                parent = categoryParents.value(row.code);
        } else {
            QString prefix = row.code.chopped(1);
            while (prefix.size() > row.category.size() && !idOfCode.contains(prefix))
                prefix.chop(1);
            parent = idOfCode.value(prefix);
        }
        insertTerm(store.db(), codeSys,
                   {firstId + i,
                    dottedCode(codeSys, row.code),
                    row.code,
                    row.description,
                    parent,
                    row.code == row.category ? Category : Code,
                    {}});
    }
}

void Lexicon::insertClinicalTerms() {
    qint64 id = firstIdOf(snomedCt);
    for (const ClinicalTerm &term : demoClinicalTerms())
        insertTerm(store.db(), snomedCt,
                   {id++, term.conceptId, term.conceptId, term.text, {}, Code, term.icd9Code});
}

void Lexicon::markParents(const QString &codeSys) {
    store.db()
        .query("UPDATE lexicon_terms SET has_children = EXISTS (SELECT 1 FROM lexicon_terms AS c "
               "WHERE c.parent_id = lexicon_terms.id) WHERE code_sys = ?1")
        .bind(1, codeSys)
        .exec();
}

void Lexicon::rebuildIndex() {
    // The index holds no text of its own, so rebuilding it from the terms is what keeps it right
    // after any change. It is rebuilt whole, so once after all the changes.
    store.db().execScript("INSERT INTO lexicon_words (lexicon_words) VALUES ('rebuild')");
}

std::optional<LexTerm> Lexicon::byCode(const QString &codeSys, const QString &text) {
    const QString key = codeKey(text);
    if (key.isEmpty() || key.contains(u' '))
        return std::nullopt;
    Query q =
        store.db().query("SELECT id, code_sys, code, text, target_code, has_children FROM lexicon_terms "
                         "WHERE code_sys = ?1 AND code_key = ?2");
    if (!q.bind(1, codeSys).bind(2, key).next())
        return std::nullopt;
    return termFrom(q);
}

QList<LexTerm> Lexicon::children(qint64 id) {
    QList<LexTerm> out;
    Query q =
        store.db().query("SELECT id, code_sys, code, text, target_code, has_children FROM lexicon_terms "
                         "WHERE parent_id = ?1 ORDER BY id");
    q.bind(1, id);
    while (q.next())
        out.append(termFrom(q));
    return out;
}

int Lexicon::childCount(qint64 id) {
    Query q = store.db().query("SELECT count(*) FROM lexicon_terms WHERE parent_id = ?1");
    q.bind(1, id).next();
    return int(q.integer(0));
}

QList<LexTerm> Lexicon::search(const QString &codeSys, const QString &text) {
    if (const auto term = byCode(codeSys, text))
        return term->hasChildren ? children(term->id) : QList<LexTerm>{*term};
    const QString match = matchExpression(text);
    if (match.isEmpty())
        return {};
    QList<LexTerm> out;
    Query q = store.db().query(
        "SELECT t.id, t.code_sys, t.code, t.text, t.target_code, t.has_children FROM lexicon_words "
        "JOIN lexicon_terms AS t ON t.id = lexicon_words.rowid "
        "WHERE lexicon_words MATCH ?1 AND lexicon_words.rowid BETWEEN ?2 AND ?3 ORDER BY t.id");
    q.bind(1, match).bind(2, firstIdOf(codeSys)).bind(3, firstIdOf(codeSys) + blockSize - 1);
    while (q.next())
        out.append(termFrom(q));
    return out;
}

int Lexicon::mostMatches(const QString &text) {
    // One pass over the index counts the word matches of every code set at once.
    qint64 wordMatches[std::size(codeSets)] = {};
    const QString match = matchExpression(text);
    if (!match.isEmpty()) {
        Query q =
            store.db().query("SELECT rowid / ?2, count(*) FROM lexicon_words WHERE lexicon_words MATCH ?1 "
                             "GROUP BY 1");
        q.bind(1, match).bind(2, blockSize);
        while (q.next())
            if (const qint64 set = q.integer(0) - 1; set >= 0 && set < qint64(std::size(codeSets)))
                wordMatches[set] = q.integer(1);
    }
    qint64 most = 0;
    for (size_t set = 0; set < std::size(codeSets); ++set) {
        const auto term = byCode(codeSets[set], text);
        most = std::max(most, term ? (term->hasChildren ? childCount(term->id) : 1) : wordMatches[set]);
    }
    return int(most);
}

std::optional<LexTerm> Lexicon::term(qint64 id) {
    Query q =
        store.db().query("SELECT id, code_sys, code, text, target_code, has_children FROM lexicon_terms "
                         "WHERE id = ?1");
    if (!q.bind(1, id).next())
        return std::nullopt;
    return termFrom(q);
}

int Lexicon::termCount(const QString &codeSys) {
    Query q = store.db().query("SELECT count(*) FROM lexicon_terms WHERE code_sys = ?1");
    q.bind(1, codeSys).next();
    return int(q.integer(0));
}
