// The lexicon answers a search the same on both engines: SQLite's full-text index and
// PostgreSQL's table of words find the same terms, in the same order, with the same counts and
// spelling suggestions, over the whole shipped lexicon and the clinic's synonyms.
#include "ServerProcess.h"
#include "store/Lexicon.h"
#include "store/LexiconSynonyms.h"
#include "store/Store.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace LexiconSources;

namespace {

// The location decides the engine: a file path gives SQLite, the name of a test database
// PostgreSQL. Both are filled by the same load, so term numbers can be compared between them. The
// caller owns the store.
std::unique_ptr<Store> shippedLexicon(const QString &location) {
    auto store = Store::create(location);
    Transaction transaction(store->db());
    Lexicon(*store).loadShipped();
    transaction.commit();
    return store;
}

// Flattens an answer into lines, so that one comparison covers the terms, their order, the count
// and the suggestion.
QStringList found(Store &store, const QString &codeSys, const QString &text) {
    const LexiconSynonyms synonyms = LexiconSynonyms::shipped();
    Lexicon lexicon(store, &synonyms);
    QStringList out;
    // The three texts go in with a single arg() call, so a percent sign followed by a digit inside
    // a term is not taken for a place marker.
    for (const LexTerm &term : lexicon.search(codeSys, text))
        out << QStringLiteral("%1 %2 %3 %4").arg(term.id).arg(term.code, term.text, term.synonym);
    out << QStringLiteral("most %1").arg(lexicon.mostMatches(text));
    // Without a suggestion the line stays, with nothing after the word, so a suggestion made by
    // one engine alone shows as a difference.
    out << QStringLiteral("suggested %1").arg(lexicon.spellingSuggestion(codeSys, text).value_or(QString()));
    return out;
}

} // namespace

class TestServerLexiconEngines : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString postgres;
    // Filled once and shared by all rows, which only search them.
    std::unique_ptr<Store> sqlite, other;

private slots:
    void initTestCase() {
        // A skip here skips the comparisons, but cleanupTestCase still runs, with an empty
        // database name and no stores.
        SKIP_WITHOUT_TEST_ENGINE();
        if (!ServerProcess::onPostgreSQL())
            QSKIP("compares the engines: runs where a PostgreSQL cluster is at hand");
        postgres = ServerProcess::newPostgresDatabase();
        QVERIFY(!postgres.isEmpty());
        sqlite = shippedLexicon(dir.filePath("lexicon.db"));
        other = shippedLexicon(postgres);
    }
    void cleanupTestCase() {
        // The connection has to close first, because PostgreSQL does not drop a database that
        // still has sessions.
        other.reset();
        if (!postgres.isEmpty())
            ServerProcess::dropPostgresDatabase(postgres);
    }

    void bothEnginesFindTheSame_data() {
        QTest::addColumn<QString>("codeSys");
        QTest::addColumn<QString>("text");
        // The texts mix word beginnings, codes, abbreviations, misspellings, accents with and
        // without their plain forms, and a text of punctuation only. These are the places where
        // two ways of splitting and folding words could part.
        const QStringList texts = {"atrial fibrillation",
                                   "fib atr",
                                   "FIBRILLATION UNSPEC",
                                   "a",
                                   "i",
                                   "z9",
                                   "type 2 diabetes",
                                   "non-st elevation",
                                   "st elevation myocardial",
                                   "e11.9",
                                   "I48",
                                   "427.31",
                                   "V43.3",
                                   "vitamin b12",
                                   "1st degree",
                                   "hodgkin's",
                                   "hodgkins",
                                   "meniere",
                                   QString::fromUtf8("Ménière"),
                                   QString::fromUtf8("SÉZARY"),
                                   "friedlander",
                                   "pulmonary emb",
                                   "PE",
                                   "DVT",
                                   "afib",
                                   "mvr",
                                   "cva",
                                   "fibrilation",
                                   "atrail fibrilation",
                                   "qqqqzzz",
                                   "-",
                                   "warfarin",
                                   "long term (current) use",
                                   "x-ray",
                                   "embolism and thrombosis of",
                                   QString::fromUtf8("naïve"),
                                   "2019"};
        // Each text runs against each code set, so a code of one set is also searched for where it
        // may not exist.
        for (const QString &codeSys : {icd10cm, icd9cm, snomedCt})
            for (const QString &text : texts)
                QTest::addRow("%s: %s", qPrintable(codeSys), qPrintable(text)) << codeSys << text;
    }
    void bothEnginesFindTheSame() {
        QFETCH(QString, codeSys);
        QFETCH(QString, text);
        // SQLite's answer serves as the expected one. This shows agreement only: a text that finds
        // nothing on either engine passes.
        QCOMPARE(found(*other, codeSys, text), found(*sqlite, codeSys, text));
    }
};

QTEST_GUILESS_MAIN(TestServerLexiconEngines)
#include "tst_server_lexicon_engines.moc"
