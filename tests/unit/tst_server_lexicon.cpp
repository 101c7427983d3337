// The lexicon in the store: the built-in code sets as trees, word and code searches, the counts
// the lookup window's limit relies on, the site's own ICD-10-CM order file, and the result lines.
#include "handlers/LexiconAnswers.h"
#include "store/Lexicon.h"
#include "store/LexiconSources.h"
#include "store/LexiconSynonyms.h"
#include "store/Store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace LexiconSources;

namespace {

// Keeps the order of the result, so comparing with a fixed list checks the ranking of the terms as
// well as which ones were found.
QStringList codesOf(const QList<LexTerm> &terms) {
    QStringList codes;
    for (const LexTerm &term : terms)
        codes << term.code;
    return codes;
}

// One line of the release's fixed-width order file.
QByteArray orderLine(int order, const QString &code, bool billable, const QString &text) {
    // Counted from 0, the order number fills columns 0 to 4, the code 6 to 12, the billable flag
    // is column 14, the short description fills 16 to 75 and the long one starts at 77, with a
    // space between fields. The short description is the first 60 characters of the text, padded.
    // The tests that damage a line rely on these offsets.
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(order, 5, 10, QChar(u'0'))
        .arg(code, -7)
        .arg(billable ? 1 : 0)
        .arg(text.left(60), -60)
        .arg(text)
        .toLatin1();
}

} // namespace

// The shipped lexicon is loaded once into a template database, and each test or data row then
// works on its own copy. A test may therefore file encounters or replace a whole code set without
// changing what the next one finds.
class TestServerLexicon : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString templatePath;
    // Gives each copy a new file name, because QFile::copy does not overwrite an existing file.
    int copies = 0;
    std::unique_ptr<Store> store;

    // Made anew over the current store at each call and given no synonym table, so the tests that
    // need synonyms build their own Lexicon.
    Lexicon lexicon() { return Lexicon(*store); }

private slots:
    // Qt Test runs this once, before the first init(). The store is local, so it is gone by the
    // time init() copies the file, and the commit has to come before that or the copies would lack
    // the codes.
    void initTestCase() {
        templatePath = dir.filePath("template.db");
        auto made = Store::create(templatePath);
        Transaction transaction(made->db());
        Lexicon(*made).loadShipped();
        transaction.commit();
    }

    // Runs before each test function and before each data row of one, so even the rows of one
    // table do not share a store.
    void init() {
        const QString path = dir.filePath(QStringLiteral("copy%1.db").arg(++copies));
        QVERIFY(QFile::copy(templatePath, path));
        store = Store::open(path);
    }

    void cleanup() { store.reset(); }

    void theReleasesAreLoadedWhole() {
        // Codes and headings of each release, plus the chapters and sub-chapters made from them.
        QCOMPARE(lexicon().termCount(icd10cm), 94444 + 21 + 283);
        // Two ICD-9-CM chapters are their own only sub-chapter and have no second heading.
        QCOMPARE(lexicon().termCount(icd9cm), 17561 + 19 + 148);
        // The clinical terms get no chapters made for them, so the count is simply that of the
        // list they are loaded from.
        QCOMPARE(lexicon().termCount(snomedCt), int(demoClinicalTerms().size()));
    }

    void noTwoTermsOfACodeSetShareACode() {
        // Groups by the key rather than the code as written, so two codes spelled differently but
        // with the same key are caught too. A single row is enough to fail, and its code set and
        // code become the message.
        Query shared = store->db().query(
            "SELECT code_sys, code FROM lexicon_terms GROUP BY code_sys, code_key HAVING count(*) > 1");
        QVERIFY2(!shared.next(), qPrintable(shared.text(0) + u' ' + shared.text(1)));
    }

    void codesOpenTheirSubTerms_data() {
        QTest::addColumn<QString>("codeSys");
        QTest::addColumn<QString>("text");
        // Only the head of the result is given; a search may return more terms after these.
        QTest::addColumn<QStringList>("firstCodes");
        QTest::addColumn<QStringList>("plusCodes"); // those among them that have sub-terms
        QTest::newRow("a chapter holds its sub-chapters")
            << icd10cm << "I00-I99" << QStringList{"I00-I02", "I05-I09", "I10-I16"}
            << QStringList{"I00-I02", "I05-I09", "I10-I16"};
        // I32 is left out of the last list because a category can itself be a code with nothing
        // under it.
        QTest::newRow("a sub-chapter holds its categories")
            << icd10cm << "I30-I52" << QStringList{"I30", "I31", "I32"} << QStringList{"I30", "I31"};
        // In the shipped set I48.1 has no sub-terms; the replacement test further down turns it
        // into a heading.
        QTest::newRow("a category holds its codes, headings among them")
            << icd10cm << "I48" << QStringList{"I48.0", "I48.1", "I48.2", "I48.3", "I48.4", "I48.9"}
            << QStringList{"I48.9"};
        // Typed in lower case on purpose: the code must be found whatever its case.
        QTest::newRow("a heading under a category")
            << icd10cm << "i48.9" << QStringList{"I48.91", "I48.92"} << QStringList{};
        // The range and its one category are different terms, so opening the range must give B10
        // and not the range again.
        QTest::newRow("a sub-chapter of one category")
            << icd10cm << "B10-B10" << QStringList{"B10"} << QStringList{"B10"};
        QTest::newRow("a chapter that is its own only sub-chapter holds its categories")
            << icd9cm << "280-289" << QStringList{"280", "281", "282"} << QStringList{"280", "281", "282"};
        // With no sub-terms to open, the search answers with the code's own term instead of an
        // empty list.
        QTest::newRow("a billable code finds itself")
            << icd10cm << "I48.91" << QStringList{"I48.91"} << QStringList{};
        QTest::newRow("an ICD-9-CM code") << icd9cm << "427.31" << QStringList{"427.31"} << QStringList{};
        QTest::newRow("an ICD-9-CM code without its dot")
            << icd9cm << "42731" << QStringList{"427.31"} << QStringList{};
        QTest::newRow("an external cause keeps four characters before the dot")
            << icd9cm << "E880" << QStringList{"E880.0", "E880.1", "E880.9"} << QStringList{};
    }

    void codesOpenTheirSubTerms() {
        QFETCH(QString, codeSys);
        QFETCH(QString, text);
        QFETCH(QStringList, firstCodes);
        QFETCH(QStringList, plusCodes);
        const QList<LexTerm> found = lexicon().search(codeSys, text);
        // mid() stops at the end of a short list, so a search that finds too few terms fails here
        // instead of reading past the end.
        QCOMPARE(codesOf(found).mid(0, firstCodes.size()), firstCodes);
        for (const LexTerm &term : found.mid(0, firstCodes.size())) {
            QCOMPARE(term.codeSys, codeSys);
            // Checked both ways: a heading without its plus fails, and so does a plus on a code
            // that opens nothing.
            QCOMPARE(term.hasChildren, plusCodes.contains(term.code));
        }
    }

    // The expected code may stand anywhere in the result, since these rows test matching and not
    // ranking.
    void wordsMatchInAnyOrderAndAsPrefixes_data() {
        QTest::addColumn<QString>("codeSys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expectedCode");
        QTest::newRow("two words") << icd10cm << "ATRIAL FIBRILLATION"
                                   << "I48.91";
        QTest::newRow("the other way round") << icd10cm << "fibrillation atrial"
                                             << "I48.91";
        QTest::newRow("beginnings of words") << icd10cm << "atr fib"
                                             << "I48.91";
        QTest::newRow("punctuation between words") << icd10cm << "pulmonary, embolism"
                                                   << "I26.99";
        QTest::newRow("a clinical term") << snomedCt << "ATRIAL FIBRILLATION"
                                         << "49436004";
        QTest::newRow("an ICD-9-CM diagnosis") << icd9cm << "atrial fibrillation"
                                               << "427.31";
    }

    void wordsMatchInAnyOrderAndAsPrefixes() {
        QFETCH(QString, codeSys);
        QFETCH(QString, text);
        QFETCH(QString, expectedCode);
        const QList<LexTerm> found = lexicon().search(codeSys, text);
        // On failure the message lists the codes that were found.
        QVERIFY2(codesOf(found).contains(expectedCode), qPrintable(codesOf(found).join(u' ')));
        // Words such as "atrial fibrillation" occur in more than one set, so each hit must come
        // from the set that was asked for.
        for (const LexTerm &term : found)
            QCOMPARE(term.codeSys, codeSys);
    }

    void aClinicalTermCarriesItsIcdCode() {
        const QList<LexTerm> found = lexicon().search(snomedCt, "pulmonary embolism");
        QCOMPARE(found.size(), 1);
        // The term keeps its own code; the ICD code it maps to travels separately in targetCode.
        QCOMPARE(found[0].code, QStringLiteral("59282003"));
        QCOMPARE(found[0].targetCode, QStringLiteral("415.19"));
    }

    // Covers two ways to find nothing: a text with only punctuation holds no words to match, while
    // "zzqxv" is a word that no term has. The first must not be taken for a search that matches
    // everything.
    void aTextOfNoWordsFindsNothing() {
        QVERIFY(lexicon().search(icd10cm, " .,- ").isEmpty());
        QCOMPARE(lexicon().mostMatches(" .,- "), 0);
        QVERIFY(lexicon().search(icd10cm, "zzqxv").isEmpty());
    }

    void theCountIsWhatTheSearchShows_data() {
        QTest::addColumn<QString>("text");
        // mostMatches takes no code set and returns the highest count among the sets, so each row
        // has to name that set. If new releases shift the balance, the row must name the new one.
        QTest::addColumn<QString>("codeSys"); // the set where the text finds the most
        QTest::newRow("a common word") << "fracture" << icd10cm;
        QTest::newRow("a word just under the window's limit") << "LOWER" << icd10cm;
        QTest::newRow("a category code") << "I48" << icd10cm;
        QTest::newRow("an ICD-9-CM heading") << "427.3" << icd9cm;
        QTest::newRow("a word found in every set") << "atrial fibrillation" << icd10cm;
    }

    void theCountIsWhatTheSearchShows() {
        QFETCH(QString, text);
        QFETCH(QString, codeSys);
        // Holds only while search returns its matches uncut, even for a word with thousands of
        // them.
        QCOMPARE(lexicon().mostMatches(text), int(lexicon().search(codeSys, text).size()));
    }

    void theCountsAroundTheLimit() {
        // The lookup window refuses more than 5000; these two stand either side of it.
        QVERIFY(lexicon().mostMatches("fracture") > 5000);
        const int lower = lexicon().mostMatches("lower");
        // A band instead of an exact number lets a release change slightly, yet keeps the word
        // close enough to the limit to be a useful case. Exactly 5000 still passes.
        QVERIFY2(lower > 4500 && lower <= 5000, qPrintable(QString::number(lower)));
    }

    void resultLinesCarryThePiecesTheWindowReads() {
        const QStringList icd = lexiconLines(lexicon().search(icd10cm, "I48.91"));
        QCOMPARE(icd.size(), 1);
        // Pieces count from 0: the term number, the text, the code set and the code come first,
        // the mapped code is piece 5, the parent piece 7 and the identifier piece 8.
        const QStringList pieces = icd[0].split(u'^');
        QCOMPARE(pieces.size(), 11);
        QCOMPARE(pieces.mid(1, 3), (QStringList{"Unspecified atrial fibrillation", icd10cm, "I48.91"}));
        QCOMPARE(pieces[7], QString()); // no parent
        QCOMPARE(pieces[8], pieces[0]); // the code's identifier is its term number
        QCOMPARE(lexicon().term(pieces[0].toLongLong())->code, QStringLiteral("I48.91"));

        // The carets make the filter match I48.9 as a whole piece, so a line for I48.91 would not
        // pass. A term with sub-terms has a plus as its first piece, where a term without them has
        // its number.
        const QStringList plus = lexiconLines(lexicon().search(icd10cm, "I48")).filter("^I48.9^");
        QCOMPARE(plus.size(), 1);
        QVERIFY(plus[0].startsWith("+^Unspecified atrial fibrillation and atrial flutter^"));

        const QStringList clinical = lexiconLines(lexicon().search(snomedCt, "heart attack"))[0].split(u'^');
        QCOMPARE(clinical.mid(1, 5), (QStringList{"Heart attack", snomedCt, "22298006", "", "410.90"}));
        // For a clinical term the identifier is its own code, unlike the ICD term above, where it
        // is the term number.
        QCOMPARE(clinical[8], QStringLiteral("22298006"));

        // An empty result still gives one line, with -1 where a term number would be.
        QCOMPARE(lexiconLines({}), QStringList{"-1^No matches found."});
    }

    void anOrderFileIsReadOrRefusedWithItsLine_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error"); // empty: read
        const QByteArray category = orderLine(1, "I48", false, "Atrial fibrillation and flutter") + "\r\n";
        const QByteArray code = orderLine(2, "I4891", true, "Unspecified atrial fibrillation") + "\n";
        QTest::newRow("well formed, CR LF or LF") << category + code << "";
        QTest::newRow("empty") << QByteArray() << "the file holds no codes";
        // The line breaks off inside the short description, before the long one could start at
        // column 77.
        QTest::newRow("short line") << category + "00002 I4891   1 Unspecified\n"
                                    << "line 2: too short";
        QByteArray letters = code;
        letters.replace(0, 5, "0000X");
        QTest::newRow("order number") << category + letters << "line 2: the order number";
        QByteArray flag = code;
        // Column 14 follows five digits, a space, seven characters of code and another space.
        flag[14] = '2';
        QTest::newRow("billable flag") << category + flag << "line 2: the billable flag";
        QTest::newRow("not a code") << category + orderLine(2, "48.91", true, "Unspecified")
                                    << "line 2: \"48.91\" is not";
        QByteArray shifted = code;
        // The extra space moves the code and all that follows one column to the right, so the flag
        // lands in column 15, where a separator belongs. The error names the columns and not the
        // flag, which means the separators are checked first.
        shifted.insert(6, ' ');
        QTest::newRow("shifted columns") << category + shifted << "line 2: the columns are not separated";
        // The first 77 characters keep everything up to the long description. The added spaces
        // make the line long enough, so it is refused for the empty text and not for its length.
        QTest::newRow("no long description") << category + code.left(77) + "   \n"
                                             << "line 2: a description is empty";
        QTest::newRow("a code twice") << category + code + code << "line 3: the code I4891 comes twice";
        QTest::newRow("a code without its category") << code << "line 1: the code I4891 has no category I48";
    }

    void anOrderFileIsReadOrRefusedWithItsLine() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const ParsedCodes parsed = parseOrderFile(text);
        if (error.isEmpty()) {
            QCOMPARE(parsed.error, QString());
            QCOMPARE(parsed.rows.size(), 2);
            // Parsed codes stay as the file writes them, without the dot.
            QCOMPARE(parsed.rows[1].code, QStringLiteral("I4891"));
            QCOMPARE(parsed.rows[1].billable, true);
            QCOMPARE(parsed.rows[1].description, QStringLiteral("Unspecified atrial fibrillation"));
            QCOMPARE(parsed.rows[1].category, QStringLiteral("I48"));
        } else {
            QVERIFY2(parsed.error.startsWith(error), qPrintable(parsed.error));
            // One bad line refuses the whole file, so a caller never gets the rows read before the
            // error.
            QVERIFY(parsed.rows.isEmpty());
        }
    }

    void aSynonymTableIsReadOrRefusedWithItsLine_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error"); // empty: read
        QTest::newRow("mappings, comments and empty lines")
            << QByteArray("# ours\n\nAF = atrial fibrillation\r\nmechanical  heart valve=presence of "
                          "prosthetic heart valve\n")
            << "";
        QTest::newRow("an arrow instead of =") << QByteArray("AF = atrial fibrillation\nDVT -> deep vein\n")
                                               << "line 2: \"DVT -> deep vein\" is not of the form";
        QTest::newRow("nothing on the left") << QByteArray("= atrial fibrillation\n") << "line 1: ";
        // A comma holds no words, so the right side counts as empty although it has a character.
        QTest::newRow("nothing on the right") << QByteArray("AF = ,\n") << "line 1: ";
        QTest::newRow("two mappings on a line")
            << QByteArray("AF = afib = atrial fibrillation\n") << "line 1: ";
        // Case is ignored when the two sides are compared, and the comment line counts towards the
        // line number.
        QTest::newRow("a word for itself")
            << QByteArray("# x\nAF = af\n") << "line 2: \"AF = af\" stands for itself";
    }

    void aSynonymTableIsReadOrRefusedWithItsLine() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        LexiconSynonyms table;
        // This entry is there before the table under test is added: a good table brings the count
        // to 3, a refused one must leave it at 1.
        QCOMPARE(table.add("PE = pulmonary embolism"), std::nullopt);
        const auto problem = table.add(text);
        if (error.isEmpty()) {
            QCOMPARE(problem, std::nullopt);
            QCOMPARE(table.synonyms().size(), 3);
            // The two spaces between "mechanical" and "heart" must not leave an empty word in the
            // list.
            QCOMPARE(table.synonyms()[2].words, (QStringList{"mechanical", "heart", "valve"}));
            QCOMPARE(table.synonyms()[2].standsFor,
                     (QStringList{"presence", "of", "prosthetic", "heart", "valve"}));
        } else {
            QVERIFY(problem);
            QVERIFY2(problem->startsWith(error), qPrintable(*problem));
            QCOMPARE(table.synonyms().size(), 1); // nothing of a refused table is taken
        }
    }

    void theShippedSynonymsRead() {
        LexiconSynonyms table;
        QCOMPARE(table.add(shippedSynonyms()), std::nullopt);
        QCOMPARE(LexiconSynonyms::shipped().synonyms().size(), table.synonyms().size());
        // Guards against a table that reads without an error but holds next to nothing.
        QVERIFY(table.synonyms().size() > 20);
    }

    void theCountAndTheTermsOfASearchShareOneMatch() {
        const LexiconSynonyms synonyms = LexiconSynonyms::shipped();
        Lexicon withSynonyms(*store, &synonyms);
        LexMatch kept;
        // Counting also fills kept with the text and the rows matched in all sets, which a later
        // search can reuse.
        const int count = withSynonyms.mostMatches("MVR", &kept);
        QCOMPARE(kept.text, QStringLiteral("MVR"));
        QVERIFY(kept.complete);
        QCOMPARE(count, int(withSynonyms.search(icd9cm, "MVR").size()));
        // The search of the same text takes the kept rows instead of matching again.
        const qsizetype icd10Rows = withSynonyms.search(icd10cm, "MVR", &kept).size();
        QVERIFY(icd10Rows > 0);
        // Taking rows out of the kept match shows whether search really uses it. No ICD-10-CM row
        // is left after this, so the next search must find nothing, while a fresh match would find
        // icd10Rows again.
        kept.rows.removeIf([](const LexMatch::Row &row) { return row.id < 2'000'000; });
        QCOMPARE(withSynonyms.search(icd10cm, "MVR", &kept).size(), 0);
        // A different text must not use the kept rows: search matches anew and overwrites kept.
        // AVR finds as many ICD-10-CM terms as MVR did, which makes the count comparable.
        QCOMPARE(withSynonyms.search(icd10cm, "AVR", &kept).size(), icd10Rows);
        QCOMPARE(kept.text, QStringLiteral("AVR"));
    }

    void theClinicsUsualCodesComeFirst() {
        Transaction transaction(store->db());
        store->db().execScript(
            "INSERT INTO users (duz, name, access_lookup, verify_hash) VALUES (101, 'PROVIDER', x'01', '');"
            "INSERT INTO patients (ien, name, sex, birth_date, ssn) VALUES (1, 'PATIENT', 'F', '1950-01-01', "
            "'');");
        // Files one encounter with the given diagnosis. A replaced one gets its own filing time as
        // replaced_at, the others get none.
        const auto file = [&](const QString &code, const QString &filedAt, bool replaced) {
            store->db()
                .query("INSERT INTO encounters (patient_ien, provider_duz, encounter_code, visit_type, "
                       "diagnosis_code, location, encounter_datetime, encounter_type, indication_text, "
                       "filed_by, filed_at, replaced_at) VALUES (1, 101, '', '', ?1, '', '', 'A', '', 101, "
                       "?2, ?3)")
                .bind(1, code)
                .bind(2, filedAt)
                .bind(3, replaced ? std::optional<QString>(filedAt) : std::nullopt)
                .exec();
        };
        // The months run from 02 to 11, so all ten filings fall after the date given to the search
        // below.
        for (int i = 0; i < 10; ++i)
            file("Z95.2", QStringLiteral("2026-%1-01T09:00:00").arg(i + 2, 2, 10, QChar(u'0')), false);
        for (int i = 0; i < 3; ++i)
            file("T82.01XA", "2026-06-01T09:00:00", true); // filed again as something else: not counted
        for (int i = 0; i < 4; ++i)
            file("T82.09XA", "2025-06-01T09:00:00", false); // more than a year ago
        file("T82.02XA", "2026-06-01T09:00:00", false);     // once is not usual
        for (int i = 0; i < 2; ++i)
            file("Z95.4", "2026-06-01T09:00:00", false);
        transaction.commit();

        // Filings before the given date are left out: those of February 2026 and later count,
        // those of June 2025 do not. The null pointer means no kept match is passed.
        const QList<LexTerm> found = lexicon().search(icd10cm, "heart valve", nullptr, QDate(2026, 1, 2));
        QVERIFY(found.size() > 10);
        QCOMPARE(found[0].code, QStringLiteral("Z95.2"));
        QCOMPARE(found[0].usedHere, 10);
        QCOMPARE(found[1].code, QStringLiteral("Z95.4"));
        QCOMPARE(found[1].usedHere, 2);
        // The replaced, the old and the single filings must all read 0 here, not merely rank
        // lower.
        for (const LexTerm &term : found.mid(2))
            QCOMPARE(term.usedHere, 0);
        // Without the clinic's usage the order is the code set's.
        QVERIFY(lexicon().search(icd10cm, "heart valve")[0].code != QStringLiteral("Z95.2"));
    }

    void anOrderFileReplacesTheCodesUnderTheSameChapters() {
        // Z999 stands before its category Z99 on purpose: a code may precede its category as long
        // as the file holds both.
        const QByteArray file =
            orderLine(1, "I48", false, "Atrial fibrillation and flutter") + "\n" +
            orderLine(2, "I481", false, "Persistent atrial fibrillation") + "\n" +
            orderLine(3, "I4811", true, "Longstanding persistent atrial fibrillation") + "\n" +
            orderLine(4, "Z999", true, "Dependence on a brand new machine") + "\n" +
            orderLine(5, "Z99", false, "Dependence on enabling machines and devices") + "\n";
        const ParsedCodes parsed = parseOrderFile(file);
        QCOMPARE(parsed.error, QString());
        Transaction transaction(store->db());
        QCOMPARE(lexicon().replaceIcd10cm(parsed.rows), 5);
        transaction.commit();

        // Only the codes are replaced. All 21 chapters and 283 sub-chapters remain, even those
        // that no longer hold a code.
        QCOMPARE(lexicon().termCount(icd10cm), 5 + 21 + 283);
        QCOMPARE(codesOf(lexicon().search(icd10cm, "I30-I52")), QStringList{"I48"});
        QCOMPARE(codesOf(lexicon().search(icd10cm, "I48")), QStringList{"I48.1"});
        // I48.1 had no sub-terms in the shipped set; I4811 from the file now makes it a heading.
        QCOMPARE(lexicon().search(icd10cm, "I48")[0].hasChildren, true);
        QCOMPARE(codesOf(lexicon().search(icd10cm, "longstanding atrial")), QStringList{"I48.11"});
        // The old terms must be gone from the word search too, not just from the tree.
        QVERIFY(lexicon().search(icd10cm, "cholera").isEmpty());
        QCOMPARE(codesOf(lexicon().search(icd10cm, "Z99")), QStringList{"Z99.9"});
        // The other code sets stay as they were.
        QCOMPARE(codesOf(lexicon().search(icd9cm, "427.31")), QStringList{"427.31"});
    }
};

QTEST_GUILESS_MAIN(TestServerLexicon)
#include "tst_server_lexicon.moc"
