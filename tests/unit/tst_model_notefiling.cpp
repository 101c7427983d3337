// Filing a progress note: the note's lines as the server takes them, the answers of the note
// calls, and the rules of the cosigner dialog.
#include "NoteFiling.h"

#include <QTest>

// Checks the steps around filing a progress note without a server: cleaning and numbering its
// lines, reading the answers of the create, update and delete calls, and the rules for finding a
// cosigner and for needing a provider. An answer is a text whose first caret piece is a number and
// whose second may hold a reason. What the number means depends on the call, so each has its own
// reader, and the tests give some of them the same answer to show the difference.
class TestModelNoteFiling : public QObject {
    Q_OBJECT
private slots:
    void noteLinesAreSubscriptedAndCleaned();
    void createdNoteIen_data();
    void createdNoteIen();
    void creationRefusalQuotesTheServer();
    void updateAndDeletionAnswers_data();
    void updateAndDeletionAnswers();
    void cosignerSearchText_data();
    void cosignerSearchText();
    void namesPerson();
    void orderNeedsProvider_data();
    void orderNeedsProvider();
};

void TestModelNoteFiling::noteLinesAreSubscriptedAndCleaned() {
    // The control-character literal is written in two parts because a hex escape takes in all hex
    // digits after it: joined, the "c" of "char" would become part of the escape.
    const QList<TNoteEntry> entries =
        NoteTextEntries({"Patient continues", "tab\there", QString(), "no\u00A0break   ",
                         "ctrl\x01"
                         "char"});
    // Subscripts count from 1, and an empty line keeps its number. The tab after three characters
    // becomes five blanks, reaching column 8; the no-break space becomes a plain blank, three
    // trailing blanks shrink to one, and the control character vanishes.
    const QList<TNoteEntry> expected{
        {"\"TEXT\",1,0", "Patient continues"}, {"\"TEXT\",2,0", "tab     here"}, {"\"TEXT\",3,0", ""},
        {"\"TEXT\",4,0", "no break "},         {"\"TEXT\",5,0", "ctrlchar"},
    };
    QCOMPARE(entries, expected);
}

void TestModelNoteFiling::createdNoteIen_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("ien"); // empty: no note

    QTest::newRow("identifier") << "4711"
                                << "4711";
    // The identifier is returned trimmed, so what is passed on is "12" without blanks.
    QTest::newRow("blanks around it") << " 12 "
                                      << "12";
    QTest::newRow("zero") << "0"
                          << "";
    QTest::newRow("refusal") << "0^Patient 99 is not in the file."
                             << "";
    QTest::newRow("error text") << "Record is locked by another user"
                                << "";
    // Only a positive whole number names a note. Zero, a negative number, a fraction or plain text
    // yields no identifier at all.
    QTest::newRow("negative") << "-1"
                              << "";
    QTest::newRow("fraction") << "12.5"
                              << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestModelNoteFiling::createdNoteIen() {
    QFETCH(QString, answer);
    QFETCH(QString, ien);
    QCOMPARE(CreatedNoteIen(answer).value_or(QString()), ien);
}

void TestModelNoteFiling::creationRefusalQuotesTheServer() {
    QCOMPARE(NoteCreationRefusal("0^You do not hold this patient's chart."),
             QStringLiteral("You do not hold this patient's chart."));
    // Without a caret there is no second piece, so the whole answer is quoted; an empty answer
    // falls back to a fixed sentence, so the user is never shown a blank message.
    QCOMPARE(NoteCreationRefusal("Invalid title"), QStringLiteral("Invalid title"));
    QCOMPARE(NoteCreationRefusal(""), QStringLiteral("The server did not create the note."));
}

void TestModelNoteFiling::updateAndDeletionAnswers_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("updated");
    // The dash keeps "not refused" apart from a refusal with an empty reason.
    QTest::addColumn<QString>("deletionRefusal"); // "-" when deletion is not refused

    QTest::newRow("identifier") << "4711" << true << "-";
    QTest::newRow("zero with reason") << "0^No such note" << false << "-";
    // One answer, two readings: a first piece of 1 means success for an update but a refusal for a
    // deletion. With 0 it is the other way round, and the reason behind it is not reported as a
    // deletion refusal.
    QTest::newRow("refused with reason")
        << "1^A signed note cannot be deleted." << true << "A signed note cannot be deleted.";
    QTest::newRow("empty") << "" << false << "-";
    QTest::newRow("negative") << "-3^bad" << false << "-";
}

void TestModelNoteFiling::updateAndDeletionAnswers() {
    QFETCH(QString, answer);
    QFETCH(bool, updated);
    QFETCH(QString, deletionRefusal);
    QCOMPARE(NoteUpdated(answer), updated);
    QCOMPARE(NoteDeletionRefusal(answer).value_or(QStringLiteral("-")), deletionRefusal);
}

void TestModelNoteFiling::cosignerSearchText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("start");

    QTest::newRow("nothing") << ""
                             << "";
    QTest::newRow("two letters start at the top") << "pr"
                                                  << "";
    QTest::newRow("three letters") << "pro"
                                   << "P";
    // The last two characters are dropped and the rest is upper-cased: "provi" becomes "PRO". The
    // list then starts a little before the typed name, and two letters or fewer leave nothing,
    // which starts it at the top.
    QTest::newRow("five letters, upper-cased") << "provi"
                                               << "PRO";
    QTest::newRow("a comma and a given name") << "Provider,De"
                                              << "PROVIDER,";
}

void TestModelNoteFiling::cosignerSearchText() {
    QFETCH(QString, typed);
    QFETCH(QString, start);
    QCOMPARE(CosignerSearchText(typed), start);
}

void TestModelNoteFiling::namesPerson() {
    QVERIFY(NamesPerson("101"));
    // The tried text doubles as the failure message, since a loop has no row name to tell which
    // value failed.
    for (const char *none : {"", "0", "-1"})
        QVERIFY2(!NamesPerson(QString::fromLatin1(none)), none);
}

void TestModelNoteFiling::orderNeedsProvider_data() {
    QTest::addColumn<bool>("qxes");
    QTest::addColumn<bool>("qxelse");
    QTest::addColumn<bool>("provider");
    QTest::addColumn<bool>("needed");

    // QXES is enough by itself. Otherwise QXELSE and PROVIDER must both be held, as the rows with
    // just one of them show.
    QTest::newRow("QXES orders alone") << true << false << false << false;
    QTest::newRow("no keys") << false << false << false << true;
    QTest::newRow("QXELSE without PROVIDER") << false << true << false << true;
    QTest::newRow("QXELSE and PROVIDER") << false << true << true << false;
    QTest::newRow("PROVIDER without QXELSE") << false << false << true << true;
}

void TestModelNoteFiling::orderNeedsProvider() {
    QFETCH(bool, qxes);
    QFETCH(bool, qxelse);
    QFETCH(bool, provider);
    QFETCH(bool, needed);
    QCOMPARE(OrderNeedsProvider(qxes, qxelse, provider), needed);
}

// Unlike a main without an application, this one creates a QCoreApplication, still without any
// user interface.
QTEST_GUILESS_MAIN(TestModelNoteFiling)
#include "tst_model_notefiling.moc"
