#include "Lexicon.h"

#include "Store.h"

#include "LexiconSynonyms.h"
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <vector>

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

// A word as SQLite's full-text index keeps it (its unicode61 tokenizer): lower case, letters
// without their accents. PostgreSQL's table of words is filled, and searched, with these.
QString foldedWord(const QString &word) {
    QString out;
    for (const QChar c : word.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.toLower();
}

// The words of a term's text, each once, as the index splits them: runs of letters and digits.
QStringList indexWords(const QString &text) {
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}\\p{Co}]+"));
    QStringList words = foldedWord(text).split(separators, Qt::SkipEmptyParts);
    words.removeDuplicates();
    return words;
}

// A PostgreSQL array literal of texts.
QString textArray(const QStringList &items) {
    QStringList quoted;
    for (QString item : items)
        quoted << u'"' + item.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\"")) +
                      u'"';
    return u'{' + quoted.join(u',') + u'}';
}

template <typename Numbers> QString numberArray(const Numbers &numbers) {
    QStringList items;
    for (const qint64 n : numbers)
        items << QString::number(n);
    return u'{' + items.join(u',') + u'}';
}

// The first text after every text that begins with word.
QString pastPrefix(const QString &word) {
    QString end = word;
    end[end.size() - 1] = QChar(char16_t(end.back().unicode() + 1));
    return end;
}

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

// Many terms at once: on PostgreSQL a few thousand a statement, as one statement per term would
// take the most of init there; SQLite's prepared insert is as fast one by one.
void insertTerms(Database &db, const QString &codeSys, const QList<NewTerm> &terms) {
    if (db.engine() == Engine::SQLite) {
        for (const NewTerm &term : terms)
            insertTerm(db, codeSys, term);
        return;
    }
    constexpr qsizetype batch = 5000;
    for (qsizetype from = 0; from < terms.size(); from += batch) {
        QList<qint64> ids, levels;
        QStringList codes, keys, texts, parents, targets;
        for (const NewTerm &term : terms.mid(from, batch)) {
            ids << term.id;
            levels << term.level;
            codes << term.code;
            keys << term.key;
            texts << term.text;
            parents << (term.parent ? QString::number(*term.parent) : QStringLiteral("NULL"));
            targets << term.targetCode;
        }
        db.query(
              "INSERT INTO lexicon_terms (id, code_sys, code, code_key, text, parent_id, level, target_code) "
              "SELECT id, CAST(?2 AS TEXT), code, code_key, text, parent_id, level, target_code FROM "
              "unnest(CAST(?1 AS BIGINT[]), CAST(?3 AS TEXT[]), CAST(?4 AS TEXT[]), CAST(?5 AS TEXT[]), "
              "CAST(?6 AS BIGINT[]), CAST(?7 AS BIGINT[]), CAST(?8 AS TEXT[])) "
              "AS t (id, code, code_key, text, parent_id, level, target_code)")
            .bind(1, numberArray(ids))
            .bind(2, codeSys)
            .bind(3, textArray(codes))
            .bind(4, textArray(keys))
            .bind(5, textArray(texts))
            .bind(6, u'{' + parents.join(u',') + u'}')
            .bind(7, numberArray(levels))
            .bind(8, textArray(targets))
            .exec();
    }
}

LexTerm termFrom(const Query &q) {
    return {q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4), q.integer(5) != 0, 0, {}};
}

// Every word of the search as a prefix, all of them required: "fib atr" finds "Atrial fibrillation".
// A word marked whole matches only itself, so that "PE" does not find every "pelvis".
QString matchExpression(const QStringList &words, const QList<bool> &whole = {}) {
    QStringList parts;
    for (qsizetype i = 0; i < words.size(); ++i)
        parts << u'"' + words[i] + (whole.value(i) ? QStringLiteral("\"") : QStringLiteral("\"*"));
    return parts.join(u' ');
}

// A session keeps the rows of a match up to this many, the count of three full code sets'
// worth of the lookup's limit; a bigger match is counted, not kept.
constexpr qsizetype mostRowsKept = 15000;

// The codes filed at least this often are the clinic's usual ones, at most this many a search.
constexpr int leastUsualFilings = 2;
constexpr qsizetype mostUsualShown = 5;

// A search that finds fewer terms than this is worth a spelling suggestion.
constexpr qint64 aHandful = 5;

// Edits (insertions, deletions, changes, swaps of neighbours) from one word to another, or
// more than most when that is exceeded.
int editsBetween(const QString &a, const QString &b, int most) {
    if (std::abs(a.size() - b.size()) > most)
        return most + 1;
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int rowBest = most + 1;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            rowBest = std::min(rowBest, d[i][j]);
        }
        if (rowBest > most)
            return most + 1;
    }
    return d[a.size()][b.size()];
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
    store.db().deferForeignKeys();
    QHash<QString, qint64> idOfCode;
    for (qsizetype i = 0; i < rows.size(); ++i)
        idOfCode.insert(rows[i].code, firstId + i);
    QList<NewTerm> terms;
    terms.reserve(rows.size());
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
        terms.append({firstId + i,
                      dottedCode(codeSys, row.code),
                      row.code,
                      row.description,
                      parent,
                      row.code == row.category ? Category : Code,
                      {}});
    }
    insertTerms(store.db(), codeSys, terms);
}

void Lexicon::insertClinicalTerms() {
    qint64 id = firstIdOf(snomedCt);
    for (const ClinicalTerm &term : demoClinicalTerms())
        insertTerm(store.db(), snomedCt,
                   {id++, term.conceptId, term.conceptId, term.text, {}, Code, term.icd9Code});
}

void Lexicon::markParents(const QString &codeSys) {
    store.db()
        .query("UPDATE lexicon_terms SET has_children = CASE WHEN EXISTS (SELECT 1 FROM lexicon_terms AS c "
               "WHERE c.parent_id = lexicon_terms.id) THEN 1 ELSE 0 END WHERE code_sys = ?1")
        .bind(1, codeSys)
        .exec();
}

void Lexicon::rebuildIndex() {
    // The index holds no text of its own, so rebuilding it from the terms is what keeps it right
    // after any change. It is rebuilt whole, so once after all the changes, and the vocabulary
    // the spelling suggestions read is taken from it afresh.
    Database &db = store.db();
    if (db.engine() == Engine::PostgreSQL) {
        rebuildWordTable();
        return;
    }
    db.execScript("INSERT INTO lexicon_words (lexicon_words) VALUES ('rebuild')");
    db.execScript(
        "DELETE FROM lexicon_vocabulary;"
        "CREATE VIRTUAL TABLE temp.lexicon_word_counts USING fts5vocab(main, lexicon_words, row);"
        "INSERT INTO lexicon_vocabulary (word, terms) SELECT term, doc FROM temp.lexicon_word_counts;"
        "DROP TABLE temp.lexicon_word_counts;");
}

void Lexicon::rebuildWordTable() {
    Database &db = store.db();
    db.query("DELETE FROM lexicon_words").exec();
    // Sent a few thousand words at a time: one statement per word would take the most of init.
    constexpr qsizetype batch = 20000;
    QStringList words;
    QList<qint64> terms;
    const auto send = [&] {
        if (words.isEmpty())
            return;
        db.query("INSERT INTO lexicon_words (word, term_id) "
                 "SELECT * FROM unnest(CAST(?1 AS TEXT[]), CAST(?2 AS BIGINT[]))")
            .bind(1, textArray(words))
            .bind(2, numberArray(terms))
            .exec();
        words.clear();
        terms.clear();
    };
    Query q = db.query("SELECT id, text FROM lexicon_terms");
    while (q.next()) {
        for (const QString &word : indexWords(q.text(1))) {
            words << word;
            terms << q.integer(0);
        }
        if (words.size() >= batch)
            send();
    }
    send();
    db.query("DELETE FROM lexicon_vocabulary").exec();
    db.query("INSERT INTO lexicon_vocabulary (word, terms) SELECT word, count(*) FROM lexicon_words GROUP BY "
             "word")
        .exec();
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

LexMatch Lexicon::match(const QString &text) {
    LexMatch out;
    out.text = text;
    const QStringList words = lexiconWords(text);
    if (words.isEmpty()) {
        out.complete = true;
        return out;
    }
    QList<LexiconSynonyms::Expansion> expansions;
    QList<bool> whole;
    if (synonyms) {
        expansions = synonyms->expansionsOf(words);
        whole = synonyms->synonymWords(words);
    }
    // The search's own words first, so a term they find is not marked as a synonym's.
    QHash<qint64, qsizetype> found;
    const auto collect = [&](const QStringList &searched, const QList<bool> &wholeWords, qsizetype synonym) {
        Query q = store.db().engine() == Engine::SQLite ? sqliteMatch(searched, wholeWords)
                                                        : postgresMatch(searched, wholeWords);
        while (q.next())
            found.insert(q.integer(0), found.value(q.integer(0), synonym));
    };
    collect(words, whole, -1);
    for (const LexiconSynonyms::Expansion &expansion : std::as_const(expansions))
        collect(expansion.words, {}, expansion.synonym);
    out.rows.reserve(found.size());
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        out.rows.append({it.key(), it.value()});
        if (const qint64 set = it.key() / blockSize - 1; set >= 0 && set < qint64(std::size(codeSets)))
            ++out.counts[set];
    }
    std::sort(out.rows.begin(), out.rows.end(),
              [](const LexMatch::Row &a, const LexMatch::Row &b) { return a.id < b.id; });
    out.complete = true;
    return out;
}

Query Lexicon::sqliteMatch(const QStringList &words, const QList<bool> &whole) {
    Query q = store.db().query("SELECT rowid FROM lexicon_words WHERE lexicon_words MATCH ?1");
    q.bind(1, matchExpression(words, whole));
    return q;
}

Query Lexicon::postgresMatch(const QStringList &words, const QList<bool> &whole) {
    // Each word as the range of index words it finds: from itself to past its prefix, or to just
    // past itself when whole.
    QStringList from, to;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString word = foldedWord(words[i]);
        from << word;
        to << (whole.value(i) ? word + QChar(1) : pastPrefix(word));
    }
    Query q = store.db().query(
        "SELECT w.term_id FROM lexicon_words AS w "
        "JOIN unnest(CAST(?1 AS TEXT[]), CAST(?2 AS TEXT[])) WITH ORDINALITY AS s (low, high, n) "
        "ON w.word >= s.low AND w.word < s.high GROUP BY w.term_id HAVING count(DISTINCT s.n) = ?3");
    q.bind(1, textArray(from)).bind(2, textArray(to)).bind(3, int(words.size()));
    return q;
}

const LexMatch &Lexicon::matchOf(const QString &text, LexMatch *kept, LexMatch &own) {
    if (kept && kept->complete && kept->text == text)
        return *kept;
    own = match(text);
    if (!kept)
        return own;
    *kept = own;
    if (kept->rows.size() > mostRowsKept) {
        kept->rows.clear();
        kept->complete = false;
    }
    return own;
}

QList<LexTerm> Lexicon::termsOf(const QList<LexMatch::Row> &rows) {
    // The terms by their numbers in one statement: the numbers go as one JSON array.
    QString numbers = QStringLiteral("[");
    for (const LexMatch::Row &row : rows)
        numbers += QString::number(row.id) + u',';
    numbers[numbers.size() - 1] = u']';
    QList<LexTerm> out;
    out.reserve(rows.size());
    Query q = store.db().query(store.db().pick(
        "SELECT t.id, t.code_sys, t.code, t.text, t.target_code, t.has_children FROM json_each(?1) AS j "
        "JOIN lexicon_terms AS t ON t.id = j.value ORDER BY j.key",
        "SELECT t.id, t.code_sys, t.code, t.text, t.target_code, t.has_children "
        "FROM json_array_elements_text(CAST(?1 AS JSON)) WITH ORDINALITY AS j (value, key) "
        "JOIN lexicon_terms AS t ON t.id = CAST(j.value AS BIGINT) ORDER BY j.key"));
    q.bind(1, numbers);
    while (q.next())
        out.append(termFrom(q));
    return out;
}

QHash<QString, int> Lexicon::usageSince(const QDate &since) {
    // Each completed visit files its indication as the encounter's diagnosis, beside the clinic's
    // automatic primary and secondary indications; a visit filed again counts once.
    QHash<QString, int> out;
    Query q = store.db().query(
        "SELECT code, count(*) FROM (SELECT diagnosis_code AS code FROM encounters "
        "WHERE filed_at >= ?1 AND replaced_at IS NULL UNION ALL SELECT primary_code FROM encounters "
        "WHERE filed_at >= ?1 AND replaced_at IS NULL UNION ALL SELECT secondary_code FROM encounters "
        "WHERE filed_at >= ?1 AND replaced_at IS NULL) AS used WHERE code <> '' GROUP BY code");
    q.bind(1, since.toString(Qt::ISODate));
    while (q.next())
        out[codeKey(q.text(0))] += int(q.integer(1));
    return out;
}

QList<LexTerm> Lexicon::search(const QString &codeSys, const QString &text, LexMatch *kept,
                               std::optional<QDate> usedSince) {
    if (const auto term = byCode(codeSys, text))
        return term->hasChildren ? children(term->id) : QList<LexTerm>{*term};
    LexMatch own;
    const LexMatch &found = matchOf(text, kept, own);
    const qint64 first = firstIdOf(codeSys), last = first + blockSize - 1;
    const auto from = std::lower_bound(found.rows.begin(), found.rows.end(), first,
                                       [](const LexMatch::Row &row, qint64 id) { return row.id < id; });
    const auto to = std::upper_bound(from, found.rows.end(), last,
                                     [](qint64 id, const LexMatch::Row &row) { return id < row.id; });
    const QList<LexMatch::Row> rows(from, to);
    if (rows.isEmpty())
        return {};
    QList<LexTerm> out = termsOf(rows);
    for (qsizetype i = 0; i < out.size() && i < rows.size(); ++i)
        if (rows[i].synonym >= 0)
            out[i].synonym = synonyms->synonyms()[rows[i].synonym].shown;
    if (usedSince) {
        const QHash<QString, int> usage = usageSince(*usedSince);
        QList<LexTerm *> usual;
        for (LexTerm &term : out)
            if (!term.hasChildren && usage.value(codeKey(term.code)) >= leastUsualFilings)
                usual.append(&term);
        std::stable_sort(usual.begin(), usual.end(), [&](const LexTerm *a, const LexTerm *b) {
            return usage.value(codeKey(a->code)) > usage.value(codeKey(b->code));
        });
        for (qsizetype i = 0; i < usual.size() && i < mostUsualShown; ++i)
            usual[i]->usedHere = usage.value(codeKey(usual[i]->code));
    }
    std::stable_sort(out.begin(), out.end(), [](const LexTerm &a, const LexTerm &b) {
        if (a.usedHere != b.usedHere)
            return a.usedHere > b.usedHere;
        if (a.synonym.isEmpty() != b.synonym.isEmpty())
            return !a.synonym.isEmpty();
        // A synonym's terms by their text, as the window lists them, so that those named by
        // the synonym's own words ("Cerebral infarction ...") come before the rest.
        return !a.synonym.isEmpty() && a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    return out;
}

int Lexicon::mostMatches(const QString &text, LexMatch *kept) {
    LexMatch own;
    const LexMatch &found = matchOf(text, kept, own);
    qint64 most = 0;
    for (size_t set = 0; set < std::size(codeSets); ++set) {
        const auto term = byCode(codeSets[set], text);
        most = std::max(most, term ? (term->hasChildren ? childCount(term->id) : 1) : found.counts[set]);
    }
    return int(most);
}

int Lexicon::wordTerms(const QString &word) {
    // The words that begin with it: from the word up to the next word of its length.
    Query q = store.db().query(
        "SELECT coalesce(sum(terms), 0) FROM lexicon_vocabulary WHERE word >= ?1 AND word < ?2");
    q.bind(1, word).bind(2, pastPrefix(word)).next();
    return int(q.integer(0));
}

std::optional<QString> Lexicon::spellingSuggestion(const QString &codeSys, const QString &text,
                                                   LexMatch *kept) {
    if (byCode(codeSys, text))
        return std::nullopt;
    const qsizetype found = search(codeSys, text, kept).size();
    if (found >= aHandful)
        return std::nullopt;
    const QStringList words = lexiconWords(text);
    QStringList corrected = words;
    bool changed = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        // Short words and numbers have too many neighbours to guess from.
        if (word.size() < 4 || word.front().isDigit())
            continue;
        const int most = word.size() < 6 ? 1 : 2;
        const int own = wordTerms(word);
        Query q = store.db().query(
            "SELECT word, terms FROM lexicon_vocabulary WHERE length(word) BETWEEN ?1 AND ?2 AND terms > ?3");
        q.bind(1, int(word.size()) - most).bind(2, int(word.size()) + most).bind(3, own);
        QString best;
        int bestEdits = most + 1;
        qint64 bestTerms = 0;
        while (q.next()) {
            const QString candidate = q.text(0);
            const int edits = editsBetween(word, candidate, most);
            if (edits == 0 || edits > most)
                continue;
            if (edits < bestEdits || (edits == bestEdits && q.integer(1) > bestTerms)) {
                best = candidate;
                bestEdits = edits;
                bestTerms = q.integer(1);
            }
        }
        // A word that finds terms of its own is taken as meant unless a near word is far commoner.
        if (!best.isEmpty() && (own == 0 || bestTerms >= 10 * qint64(own))) {
            corrected[i] = best;
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    const QString suggestion = corrected.join(u' ');
    if (search(codeSys, suggestion).size() <= found)
        return std::nullopt;
    return suggestion;
}

std::optional<LexTerm> Lexicon::otherCodeSetTerm(const QString &codeSys, const QString &text) {
    if (byCode(codeSys, text))
        return std::nullopt;
    return byCode(codeSys == icd10cm ? icd9cm : icd10cm, text);
}

QString Lexicon::wordsFoundIn(const QString &codeSys, const QString &text) {
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype first = 0; first < words.size(); ++first) {
        const QString part = words.mid(first).join(u' ');
        if (!search(codeSys, part).isEmpty())
            return part;
    }
    return {};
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
