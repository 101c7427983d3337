// The lookup window's reading of lexicon answers: the tree the result lines make, the value a
// chosen term gives back, and which search texts count as numbers.
#include "LexiconTerms.h"

#include <QTest>

namespace {

// The tree as text: "text[children]" per entry, siblings separated by commas.
QString shape(const QList<LexTreeEntry> &entries) {
    // Siblings are joined in the order they stand in the list, so one string comparison checks
    // both the nesting and the sorting. An entry without children gets no brackets.
    QStringList parts;
    for (const LexTreeEntry &entry : entries)
        parts << entry.term.Text +
                     (entry.children.isEmpty() ? QString() : u'[' + shape(entry.children) + u']');
    return parts.join(u',');
}

} // namespace

class TestLexiconTerms : public QObject {
    Q_OBJECT

private slots:
    void theTreeFromResultLines_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("tree");
        QTest::newRow("top-level terms sorted, ignoring case")
            << QStringList{"1^pulmonary^ICD-10-CM^I26.99", "2^Atrial^ICD-10-CM^I48.91",
                           "3^DVT^ICD-10-CM^I82.40"}
            << "Atrial,DVT,pulmonary";
        QTest::newRow("children by parent line, sorted at every level")
            << QStringList{"1^Heart^ICD-10-CM^I00-I99", "2^Zeta^ICD-10-CM^I99^^^^1",
                           "3^Alpha^ICD-10-CM^I98^^^^1", "4^Beta^ICD-10-CM^I98.1^^^^3",
                           "5^Aardvark^ICD-10-CM^I98.0^^^^3"}
            << "Heart[Alpha[Aardvark,Beta],Zeta]";
        QTest::newRow("a parent number past the lines so far is the top")
            << QStringList{"1^B^ICD-10-CM^B1^^^^2", "2^A^ICD-10-CM^A1^^^^9"} << "A,B";
        // The child names its parent as 1 although that line starts with "+", so the parent number
        // is the line's position and not its first piece.
        QTest::newRow("a + term gets the searching child beside its own children")
            << QStringList{"+^Category^ICD-10-CM^I48", "2^Unspecified^ICD-10-CM^I48.91^^^^1"}
            << "Category[Searching...,Unspecified]";
        // The tenth piece is the count of use and the eleventh the synonym. Theta with 9 comes
        // before Zeta with 2, then Kappa and Omega by name for their synonym, then Alpha, which
        // has neither.
        QTest::newRow("the clinic's usual codes first, the most filed first, then a synonym's terms")
            << QStringList{"1^Alpha^ICD-10-CM^A1", "2^Zeta^ICD-10-CM^Z1^^^^^^2",
                           "3^Omega^ICD-10-CM^O1^^^^^^^MVR", "4^Kappa^ICD-10-CM^K1^^^^^^^MVR",
                           "5^Theta^ICD-10-CM^T1^^^^^^9"}
            << "Theta,Zeta,Kappa,Omega,Alpha";
        QTest::newRow("no lines") << QStringList{} << "";
    }

    void theTreeFromResultLines() {
        QFETCH(QStringList, lines);
        QFETCH(QString, tree);
        QCOMPARE(shape(LexTreeFromLines(lines)), tree);
    }

    void aLineFillsEveryField() {
        // The pieces are read by position, so the empty ones between carets must be kept: here 2
        // is the eighth piece, the parent, and the last 1000123 is the ninth, the CodeIEN.
        const LexTermFields icd =
            LexTermFromLine("1000123^Unspecified atrial fibrillation^ICD-10-CM^I48.91^^^^2^1000123");
        QCOMPARE(icd.KUID, QStringLiteral("1000123"));
        QCOMPARE(icd.Text, QStringLiteral("Unspecified atrial fibrillation"));
        QCOMPARE(icd.CodeSys, QStringLiteral("ICD-10-CM"));
        QCOMPARE(icd.Code, QStringLiteral("I48.91"));
        QCOMPARE(icd.ParentIndex, 2);
        QCOMPARE(icd.CodeIEN, QStringLiteral("1000123"));
        QVERIFY(!icd.hasSubTerms());
        const LexTermFields clinical =
            LexTermFromLine("3000001^Atrial fibrillation^SNOMED CT^49436004^^427.31^^^77");
        QCOMPARE(clinical.TargetCode, QStringLiteral("427.31"));
        QCOMPARE(clinical.CodeIEN, QStringLiteral("49436004")); // a SNOMED CT term's identifier is its code
        QVERIFY(LexTermFromLine("+^Atrial fibrillation and flutter^ICD-10-CM^I48").hasSubTerms());
        // Two answers mean no match: a line starting with -1, and no lines at all.
        QVERIFY(IsNoLexMatch({"-1^No matches found."}));
        QVERIFY(IsNoLexMatch({}));
        QVERIFY(!IsNoLexMatch({"+^Atrial fibrillation and flutter^ICD-10-CM^I48"}));
    }

    void aTermShowsWhatItIsMarkedWith() {
        const LexTermFields usual =
            LexTermFromLine("1000001^Presence of prosthetic heart "
                            "valve^ICD-10-CM^Z95.2^^^^^1000001^10^mechanical heart valve");
        QCOMPARE(usual.UsedHere, 10);
        QCOMPARE(usual.Synonym, QStringLiteral("mechanical heart valve"));
        QCOMPARE(LexTermShownText(usual),
                 QStringLiteral("Presence of prosthetic heart valve * often used here; "
                                "synonym for mechanical heart valve"));
        // The notes follow a star, and LexTermMatchText cuts there, so the shown text leads back
        // to the term's own text. Notes added before the star would break that.
        QCOMPARE(LexTermMatchText(LexTermShownText(usual)), usual.Text);
        const LexTermFields plain =
            LexTermFromLine("1000002^Chronic atrial fibrillation^ICD-10-CM^I48.2^^^^^1000002");
        QCOMPARE(LexTermShownText(plain), QStringLiteral("Chronic atrial fibrillation"));
    }

    // The rows mark the edges: T82 and T85 count while T81 does not, and under 996 the digits
    // after the point decide. The last row shows that the code system is looked at too, not the
    // code alone.
    void aDeviceComplicationCode_data() {
        QTest::addColumn<QString>("codeSys");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("complication");
        QTest::newRow("heart valve prosthesis breakdown") << "ICD-10-CM"
                                                          << "T82.01XA" << true;
        QTest::newRow("the last device category") << "ICD-10-CM"
                                                  << "T85.9XXA" << true;
        QTest::newRow("a complication of surgery, no device") << "ICD-10-CM"
                                                              << "T81.4XXA" << false;
        QTest::newRow("presence of a prosthetic valve") << "ICD-10-CM"
                                                        << "Z95.2" << false;
        QTest::newRow("ICD-9-CM heart valve prosthesis") << "ICD-9-CM"
                                                         << "996.02" << true;
        QTest::newRow("ICD-9-CM transplant complication") << "ICD-9-CM"
                                                          << "996.80" << false;
        QTest::newRow("an ICD-9-CM code read as ICD-10-CM") << "ICD-10-CM"
                                                            << "996.02" << false;
    }

    void aDeviceComplicationCode() {
        QFETCH(QString, codeSys);
        QFETCH(QString, code);
        QFETCH(bool, complication);
        QCOMPARE(IsDeviceComplicationCode(codeSys, code), complication);
    }

    void theReturnedValue_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lexApp");
        QTest::addColumn<QString>("value"); // empty: the code comes from QXWGVX LEXCODE
        // The value is the code, the text, the CodeIEN and the code system, joined by carets.
        QTest::newRow("an ICD-10-CM term")
            << "1000123^Unspecified atrial fibrillation^ICD-10-CM^I48.91^^^^^1000123" << 12
            << "I48.91^Unspecified atrial fibrillation^1000123^ICD-10-CM";
        QTest::newRow("an ICD-9-CM term") << "2000456^Atrial fibrillation^ICD-9-CM^427.31^^^^^2000456" << 12
                                          << "427.31^Atrial fibrillation^2000456^ICD-9-CM";
        // The code in front is the sixth piece of the line, the ICD code. The term's own code
        // moves into the text and into the third place.
        QTest::newRow("a SNOMED CT term gives its ICD code")
            << "3000001^Atrial fibrillation^SNOMED CT^49436004^^427.31" << 12
            << "427.31^Atrial fibrillation (SNOMED CT 49436004)^49436004^SNOMED CT";
        QTest::newRow("a problem-list term")
            << "3000001^Atrial fibrillation^SNOMED CT^49436004^^427.31" << 14
            << "427.31^Atrial fibrillation (SNOMED CT 49436004)^49436004^SNOMED CT";
        QTest::newRow("a term without a code") << "77^Irregular heartbeat^^" << 12 << "";
        // The line does carry a code, 92960, but with lexApp 13 the value is still empty.
        QTest::newRow("a procedure") << "88^Cardioversion^CPT-4^92960^^^^^88" << 13 << "";
    }

    void theReturnedValue() {
        QFETCH(QString, line);
        QFETCH(int, lexApp);
        QFETCH(QString, value);
        QCOMPARE(LexTermValue(LexTermFromLine(line), lexApp), value);
    }

    // The code comes from the answer, but the text comes from the chosen term, so "Cardioversion,
    // elective" gives way to "Cardioversion".
    void theValueThroughLexCode() {
        QCOMPARE(
            LexCodeValue("92960^Cardioversion, elective", LexTermFromLine("88^Cardioversion^CPT-4^92960")),
            QStringLiteral("92960^Cardioversion"));
    }

    void aTermsMatchTextEndsBeforeItsStar() {
        // The blank before the star goes with it; otherwise the text would not equal the term's.
        QCOMPARE(LexTermMatchText("Atrial fibrillation *"), QStringLiteral("Atrial fibrillation"));
        QCOMPARE(LexTermMatchText("Atrial fibrillation"), QStringLiteral("Atrial fibrillation"));
    }

    void isNumeric_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("an ICD-9-CM code") << "427.31" << true;
        QTest::newRow("a whole number") << "250" << true;
        QTest::newRow("blanks around it") << " 427.31 " << true;
        QTest::newRow("an ICD-10-CM code") << "I48.91" << false;
        QTest::newRow("a comma is no decimal separator here") << "427,31" << false;
        QTest::newRow("thousands separators") << "1,234.5" << false;
        QTest::newRow("two separators") << "427.31.1" << false;
        QTest::newRow("words") << "atrial fibrillation" << false;
        QTest::newRow("empty") << "" << false;
    }

    void isNumeric() {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        // The leading :: is needed because this slot has the same name as the function under test
        // and hides it inside the class.
        QCOMPARE(::isNumeric(text), numeric);
    }
};

QTEST_GUILESS_MAIN(TestLexiconTerms)
#include "tst_lexicon_terms.moc"
