// The lexicon's procedures against a live anticoag-server made by init, and the `lexicon`
// command that puts a site's own ICD-10-CM order file in place of the built-in release.
#include "ServerProcess.h"
#include "ServerSession.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

namespace {

// Counts pieces from 1, while section counts from 0: piece("a^b^c", 2) is "b". A piece past the
// end comes back empty.
QString piece(const QString &line, int n) {
    return line.section(u'^', n - 1, n - 1);
}

// The codes (piece 4) of result lines.
QStringList codesOf(const QStringList &lines) {
    QStringList codes;
    for (const QString &line : lines)
        codes << piece(line, 4);
    return codes;
}

// One fixed date for the searches and code lookups, so their results do not depend on the day the
// tests run.
const QString date = QStringLiteral("3241222");

// The ICD-10-CM categories and codes of a database, read straight from the file.
QStringList icd10CodesIn(const QString &path) {
    sqlite3 *db = nullptr;
    QStringList codes;
    // Opened for reading only, so the check cannot alter or create the database. When opening or
    // preparing fails, the list stays empty and the caller's comparison fails.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        // Level 3 and up takes in categories such as I48 as well as full codes. The fixed order
        // lets callers compare the whole list.
        sqlite3_prepare_v2(
            db, "SELECT code FROM lexicon_terms WHERE code_sys = 'ICD-10-CM' AND level >= 3 ORDER BY code",
            -1, &statement, nullptr);
        // A failed prepare leaves the statement null, so there is nothing to step through. The
        // text of a row is valid only until the next step and is copied into the list first.
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            codes << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    // SQLite can hand out a handle even when opening fails, so it is closed on both paths, after
    // the statement that belongs to it is finalized.
    sqlite3_close(db);
    return codes;
}

// Builds a line of fixed columns: the order number padded with zeros to 5, the code padded to 7,
// the flag, a short text cut or padded to 60, then the full text. Order 1 with code I48 begins
// "00001 I48     0 ", so the short text starts at column 17 and the full text at column 78.
QByteArray orderLine(int order, const QString &code, bool billable, const QString &text) {
    return QStringLiteral("%1 %2 %3 %4 %5\n")
        .arg(order, 5, 10, QChar(u'0'))
        .arg(code, -7)
        .arg(billable ? 1 : 0)
        .arg(text.left(60), -60)
        .arg(text)
        .toLatin1();
}

} // namespace

class TestServerLexiconE2e : public QObject {
    Q_OBJECT

    ServerProcess server;
    // Declared after server and so destroyed before it: the session ends while the server still
    // exists.
    ServerSession provider;

    QStringList icd10(const QString &text) { return provider.call("QXWLEX GETI10DX", {text, date}); }
    QStringList general(const QString &text, const QString &application, bool extended) {
        return provider.call("QXWGVX4 LEX", {text, application, date, extended ? "1" : "0", "1"});
    }
    // The word is looked up in capitals, so callers may write it either way. An answer that is not
    // a number counts as 0.
    int count(const QString &text) { return provider.value("QXWLEX GETFREQ", {text.toUpper()}).toInt(); }

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        SKIP_WITHOUT_TEST_ENGINE();
        QVERIFY2(server.start(), qPrintable(server.error()));
        QVERIFY2(provider.open(server.port(), "DEMOPROV1", "PROVIDER#1"), qPrintable(provider.error()));
    }

    void aDiagnosisSearchFindsTheCode() {
        const QStringList lines = icd10("ATRIAL FIBRILLATION");
        // filter with a plain string looks for that text anywhere, so the carets are literal. They
        // hold the match to a whole piece: "^I48.91^" does not match a longer code.
        const QStringList found = lines.filter("^I48.91^");
        QCOMPARE(found.size(), 1);
        QCOMPARE(piece(found[0], 2), QStringLiteral("Unspecified atrial fibrillation"));
        QCOMPARE(piece(found[0], 3), QStringLiteral("ICD-10-CM"));
        // The count that is asked for on its own has to agree with the lines the search really
        // returns.
        QCOMPARE(count("atrial fibrillation"), int(lines.size()));
        QCOMPARE(codesOf(icd10("I48.91")), QStringList{"I48.91"});
    }

    void theCountsEitherSideOfTheWindowsLimit() {
        // "fracture" is far beyond what the lookup shows; "lower" is the commonest word under it.
        QVERIFY(count("fracture") > 5000);
        const int lower = count("lower");
        // The lower bound keeps the word close to the limit of 5000; a rare word would pass the
        // next check without testing anything near it.
        QVERIFY2(lower > 4500 && lower <= 5000, qPrintable(QString::number(lower)));
        // Every counted match comes back as a line, so nothing is cut off just below the limit.
        QCOMPARE(int(icd10("LOWER").size()), lower);
    }

    void aPlusTermOpensOnItsCode() {
        const QStringList category = icd10("PULMONARY EMBOLISM").filter("^I26^");
        QCOMPARE(category.size(), 1);
        // A plus sign stands where other lines carry the term's number: this term is opened
        // further by searching for its code.
        QCOMPARE(piece(category[0], 1), QStringLiteral("+"));
        const QStringList subTerms = icd10("I26");
        // Only the next step down is listed, and both entries are plus terms themselves. I26.99
        // appears after opening I26.9.
        QCOMPARE(codesOf(subTerms), (QStringList{"I26.0", "I26.9"}));
        // This is a regular expression, unlike the string filters above: the first caret anchors
        // at the line's start and the escaped one is the separator.
        QVERIFY(subTerms.filter(QRegularExpression("^\\+\\^")).size() == 2);
        QVERIFY(codesOf(icd10("I26.9")).contains("I26.99"));
    }

    void theGeneralSearchByApplicationAndExtension_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("application");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<QString>("line"); // pieces 2-6 of the line expected among the results; "" none
        QTest::newRow("clinical terms") << "ATRIAL FIBRILLATION"
                                        << "ICD" << false << "Atrial fibrillation^SNOMED CT^49436004^^427.31";
        QTest::newRow("extended: ICD-9-CM") << "ATRIAL FIBRILLATION"
                                            << "ICD" << true << "Atrial fibrillation^ICD-9-CM^427.31^^";
        QTest::newRow("an ICD-9-CM code") << "427.31"
                                          << "ICD" << true << "Atrial fibrillation^ICD-9-CM^427.31^^";
        QTest::newRow("problem-list terms")
            << "STROKE"
            << "KRZW" << false << "Stroke from a blocked brain artery^SNOMED CT^230690007^^434.91";
        QTest::newRow("no term for a code number") << "427.31"
                                                   << "ICD" << false << "";
        QTest::newRow("procedures: none kept") << "ATRIAL"
                                               << "CHP" << false << "";
        // Letters with accents are found by their plain letters, and by themselves.
        QTest::newRow("without its accent")
            << "FRIEDLANDER BACILLUS"
            << "ICD" << true
            << QString::fromUtf8("Friedländer's bacillus infection in conditions classified elsewhere and of "
                                 "unspecified site^ICD-9-CM^041.3^^");
        QTest::newRow("with its accent")
            << QString::fromUtf8("FRIEDLÄNDER BACILLUS") << "ICD" << true
            << QString::fromUtf8("Friedländer's bacillus infection in conditions classified elsewhere and of "
                                 "unspecified site^ICD-9-CM^041.3^^");
    }

    void theGeneralSearchByApplicationAndExtension() {
        QFETCH(QString, text);
        QFETCH(QString, application);
        QFETCH(bool, extended);
        QFETCH(QString, line);
        const QStringList lines = general(text, application, extended);
        if (line.isEmpty()) {
            // No match is reported as a single line with -1 in front, not as an empty list.
            QCOMPARE(lines, QStringList{"-1^No matches found."});
            return;
        }
        QStringList middles;
        for (const QString &l : lines)
            middles << l.section(u'^', 1, 5);
        // Fields 1 to 5, counted from 0, are pieces 2 to 6. Piece 1, the term's number, is left
        // out because no fixed value is expected for it.
        QVERIFY2(middles.contains(line), qPrintable(lines.join(u'\n')));
    }

    void theCodeOfATerm() {
        // The number is taken from a search result and handed back, as a caller would do after a
        // choice from the list.
        const QString number = piece(icd10("I48.91")[0], 1);
        QCOMPARE(provider.value("QXWGVX LEXCODE", {number, "ICD", date}),
                 QStringLiteral("I48.91^Unspecified atrial fibrillation"));
        const QString clinical = piece(general("HEART ATTACK", "ICD", false)[0], 1);
        // A clinical term is answered with an ICD-9-CM code, since it has no code of that kind as
        // its own.
        QCOMPARE(piece(provider.value("QXWGVX LEXCODE", {clinical, "KRZW", date}), 1),
                 QStringLiteral("410.90"));
        // A number that belongs to no term gives -1 in the first piece.
        QVERIFY(provider.value("QXWGVX LEXCODE", {"42", "ICD", date}).startsWith("-1^"));
    }

    // What a clinic types, against the full code sets: each must bring its code among the first
    // results, found through the clinic's words, within the window's limit.
    void theClinicsWordsFindTheIndication_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("icd9");
        QTest::addColumn<QString>("code"); // the start of a code among the first ten lines
        QTest::newRow("mechanical heart valve") << "MECHANICAL HEART VALVE" << false << "Z95.2";
        QTest::newRow("MVR") << "MVR" << false << "Z95.2";
        QTest::newRow("AVR, ICD-9-CM") << "AVR" << true << "V43.3";
        QTest::newRow("AF") << "AF" << false << "I48.";
        QTest::newRow("afib") << "AFIB" << false << "I48.";
        QTest::newRow("AF, ICD-9-CM") << "AF" << true << "427.31";
        QTest::newRow("DVT") << "DVT" << false << "I82.4";
        QTest::newRow("PE") << "PE" << false << "I26";
        QTest::newRow("VTE") << "VTE" << false << "I82";
        QTest::newRow("CVA") << "CVA" << false << "I63";
        QTest::newRow("TIA") << "TIA" << false << "G45.9";
        QTest::newRow("LV thrombus") << "LV THROMBUS" << false << "I51.3";
        QTest::newRow("APS") << "APS" << false << "D68.61";
    }

    void theClinicsWordsFindTheIndication() {
        QFETCH(QString, text);
        QFETCH(bool, icd9);
        QFETCH(QString, code);
        const int matches = count(text);
        const QStringList lines = icd9 ? general(text, "ICD", true) : icd10(text);
        QVERIFY2(matches > 0 && matches <= 5000 && matches >= lines.size(),
                 qPrintable(QString::number(matches)));
        const auto first = std::find_if(lines.begin(), lines.begin() + std::min<qsizetype>(10, lines.size()),
                                        [&](const QString &line) { return piece(line, 4).startsWith(code); });
        QVERIFY2(first != lines.begin() + std::min<qsizetype>(10, lines.size()),
                 qPrintable(lines.mid(0, 10).join(u'\n')));
        QVERIFY2(!piece(*first, 11).isEmpty(), qPrintable(*first)); // marked as found through a synonym
    }

    void whatASearchThatFindsLittleIsOffered_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("codeSys");
        QTest::addColumn<QStringList>("hints");
        QTest::newRow("a misspelt word") << "FIBRILATION"
                                         << "ICD-10-CM" << QStringList{"SPELL^fibrillation"};
        QTest::newRow("two misspelt words") << "ATRAIL FIBRILATION"
                                            << "ICD-10-CM" << QStringList{"SPELL^atrial fibrillation"};
        QTest::newRow("an ICD-9-CM code in ICD-10-CM")
            << "427.31"
            << "ICD-10-CM" << QStringList{"CODE^ICD-9-CM^427.31^Atrial fibrillation^Atrial fibrillation"};
        QTest::newRow("an ICD-10-CM code in ICD-9-CM")
            << "I48.91"
            << "ICD-9-CM"
            << QStringList{"CODE^ICD-10-CM^I48.91^Unspecified atrial fibrillation^atrial fibrillation"};
        QTest::newRow("a code of the set searched") << "427.31"
                                                    << "ICD-9-CM" << QStringList{};
        QTest::newRow("words that find plenty") << "ATRIAL FIBRILLATION"
                                                << "ICD-10-CM" << QStringList{};
        QTest::newRow("nothing near") << "QQQQZZZ"
                                      << "ICD-10-CM" << QStringList{};
    }

    void whatASearchThatFindsLittleIsOffered() {
        QFETCH(QString, text);
        QFETCH(QString, codeSys);
        QFETCH(QStringList, hints);
        count(text);
        QCOMPARE(provider.call("QXAMLEX HINTS", {text, codeSys}), hints);
        // A suggested spelling finds the terms the misspelling missed.
        if (!hints.isEmpty() && hints[0].startsWith("SPELL^"))
            QVERIFY(
                codesOf(icd10(piece(hints[0], 2).toUpper())).filter(QRegularExpression("^I48\\.")).size() >
                1);
    }

    void aSitesOwnSynonymsAreAddedOrRefused() {
        ServerProcess site;
        const QString path = site.folder() + "/synonyms.txt";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# our words\ncoumadin clinic = long term use of anticoagulants\n");
        file.close();
        QVERIFY2(site.start({"--synonyms", path}), qPrintable(site.error()));
        ServerSession session;
        QVERIFY2(session.open(site.port(), "DEMOPROV1", "PROVIDER#1"), qPrintable(session.error()));
        const QStringList lines = session.call("QXWLEX GETI10DX", {"COUMADIN CLINIC", date});
        QVERIFY2(codesOf(lines).contains("Z79.01"), qPrintable(lines.join(u'\n')));
        QVERIFY(codesOf(session.call("QXWLEX GETI10DX", {"MVR", date}))
                    .contains("Z95.2")); // the shipped ones stay
        session.close();
        site.stop();

        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "coumadin clinic = long term use of anticoagulants\nINR -> international normalized ratio\n");
        file.close();
        QCOMPARE(site.run({"serve", "--db", site.databasePath(), "--port", "0", "--synonyms", path}), 1);
        QVERIFY2(site.lastOutput.contains(
                     "synonyms.txt line 2: \"INR -> international normalized ratio\" is not of the form"),
                 qPrintable(site.lastOutput));
    }

    void aSitesOrderFileReplacesTheRelease() {
        ServerProcess site;
        const QString db = site.folder() + "/site.db";
        QCOMPARE(site.run({"init", "--db", db}), 0);
        const QString orderPath = site.folder() + "/order.txt";
        QFile order(orderPath);
        QVERIFY(order.open(QIODevice::WriteOnly));
        // The file writes codes without a dot, and loading puts it after the third character:
        // I4811 is stored as I48.11.
        order.write(orderLine(1, "I48", false, "Atrial fibrillation and flutter") +
                    orderLine(2, "I4811", true, "Longstanding persistent atrial fibrillation") +
                    orderLine(3, "I4819", true, "Other persistent atrial fibrillation"));
        order.close();
        QCOMPARE(site.run({"lexicon", "--db", db, "--icd10cm", orderPath}), 0);
        // The category I48 is counted too, although its flag says it is not billable.
        QVERIFY2(site.lastOutput.contains("Loaded 3 ICD-10-CM codes"), qPrintable(site.lastOutput));

        // A malformed file later on is refused whole, by its line, and leaves the codes above.
        QVERIFY(order.open(QIODevice::WriteOnly));
        order.write(orderLine(1, "J45", false, "Asthma") + orderLine(2, "J459", true, "Asthma, unspecified") +
                    "00003 J4590   x Unspecified asthma\n");
        order.close();
        QCOMPARE(site.run({"lexicon", "--db", db, "--icd10cm", orderPath}), 1);
        QVERIFY2(site.lastOutput.contains("order.txt line 3: too short") &&
                     site.lastOutput.contains("nothing was changed"),
                 qPrintable(site.lastOutput));

        // The exact list proves two things: the first load removed the built-in codes, and the
        // refused one added none.
        QCOMPARE(icd10CodesIn(db), (QStringList{"I48", "I48.11", "I48.19"}));

        // The built-in sets can be put back whole.
        QCOMPARE(site.run({"lexicon", "--db", db, "--builtin"}), 0);
        QVERIFY2(site.lastOutput.contains(
                     "Loaded the built-in lexicon: 94748 ICD-10-CM, 17728 ICD-9-CM and 10 demo "
                     "clinical terms"),
                 qPrintable(site.lastOutput));
        // I48.91 was not in the site's file, so finding it shows that the built-in codes are back.
        QVERIFY(icd10CodesIn(db).contains("I48.91"));
    }

    void theLexiconCommandsArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing to load") << QStringList{"--db", "x.db"} << "give --db FILE and either";
        // Both sources at once are refused with the same message as none, as they would contradict
        // each other.
        QTest::newRow("both") << QStringList{"--db", "x.db", "--builtin", "--icd10cm", "o.txt"}
                              << "give --db FILE and either";
        QTest::newRow("no such order file") << QStringList{"--db", "x.db", "--icd10cm", "/nonexistent/o.txt"}
                                            << "cannot read /nonexistent/o.txt";
        QTest::newRow("no such database")
            << QStringList{"--db", "/nonexistent/x.db", "--builtin"} << "does not exist";
    }

    void theLexiconCommandsArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        ServerProcess once;
        // Any code but 0 will do, since the rows mix wrong arguments with files that are not
        // there; the message tells them apart.
        QVERIFY(once.run(QStringList{"lexicon"} + arguments) != 0);
        QVERIFY2(once.lastOutput.contains(error), qPrintable(once.lastOutput));
    }
};

QTEST_GUILESS_MAIN(TestServerLexiconE2e)
#include "tst_server_e2e_lexicon.moc"
