// The notes a start finds unfiled: the listing read note by note, an older server told apart from
// a fault, and the location such a note is filed with.
#include "UnfiledNotes.h"

#include <QTest>

// Checks three helpers for notes left unfiled: one builds notes from the server's listing, one
// recognizes the error text of a missing procedure, and one picks a location. In the listing a
// NOTE line opens a note and the TEXT lines after it belong to that note, so the order of the
// lines matters.
Q_DECLARE_METATYPE(TUnfiledNote)

class TestModelUnfiledNotes : public QObject {
    Q_OBJECT
private slots:
    void notesAreReadFromTheListing_data();
    void notesAreReadFromTheListing();
    void unknownProcedureIsToldApart_data();
    void unknownProcedureIsToldApart();
    void locationComesFromTheNotesVisit();
};

void TestModelUnfiledNotes::notesAreReadFromTheListing_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<TUnfiledNote>>("notes");

    QTest::newRow("none") << QStringList{} << QList<TUnfiledNote>{};
    // Only the first caret of a TEXT line separates, so "Seen ^ today" stays whole, and a bare
    // "TEXT^" is kept as an empty line.
    QTest::newRow("two notes, carets kept in the text")
        << QStringList{"NOTE^12^INTERIM^01/02/27^OFFICE;3270102.09;A", "TEXT^Seen ^ today", "TEXT^",
                       "NOTE^15^INTAKE^01/03/27^", "TEXT^Start"}
        << QList<TUnfiledNote>{{"12", "INTERIM", "01/02/27", "OFFICE;3270102.09;A", {"Seen ^ today", ""}},
                               {"15", "INTAKE", "01/03/27", "", {"Start"}}};
    // The NOTE line without an identifier also takes its text with it; "orphan text" must not end
    // up in note 7. Empty title or date pieces do no harm.
    QTest::newRow("text before any note and a note without identifier are passed over")
        << QStringList{"TEXT^stray", "NOTE^^INTERIM^01/02/27^", "TEXT^orphan text", "NOTE^7^INTERIM^^",
                       "TEXT^kept"}
        << QList<TUnfiledNote>{{"7", "INTERIM", "", "", {"kept"}}};
}

void TestModelUnfiledNotes::notesAreReadFromTheListing() {
    QFETCH(QStringList, lines);
    QFETCH(QList<TUnfiledNote>, notes);
    QCOMPARE(UnfiledNotesFromLines(lines), notes);
}

void TestModelUnfiledNotes::unknownProcedureIsToldApart_data() {
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("unknown");

    QTest::newRow("ours")
        << "Error encountered.\r\nFunction was: Remote procedure \"QXAMNOTE UNFILED\" does not "
           "exist on this server.\r\nError was: M Error - Use ^JVER"
        << true;
    QTest::newRow("classic broker") << "Remote Procedure 'QXAMNOTE UNFILED' doesn't exist on the server."
                                    << true;
    QTest::newRow("a fault of the procedure") << "The server could not complete QXAMNOTE UNFILED." << false;
    // "does not exist" alone is not enough to mean an unknown procedure, or this error would be
    // taken for an older server.
    QTest::newRow("a patient that does not exist") << "There is no patient x; it does not exist." << false;
}

void TestModelUnfiledNotes::unknownProcedureIsToldApart() {
    QFETCH(QString, error);
    QFETCH(bool, unknown);
    QCOMPARE(NamesUnknownProcedure(error), unknown);
}

void TestModelUnfiledNotes::locationComesFromTheNotesVisit() {
    QCOMPARE(UnfiledNoteLocation({"1", "T", "", "ANTICOAG PHONE;3270102.09;T", {}}, "NO DATA"),
             QStringLiteral("ANTICOAG PHONE"));
    // The location is the part of the visit before the first semicolon; when that is empty, the
    // second argument is used.
    QCOMPARE(UnfiledNoteLocation({"1", "T", "", ";3270102.09;A", {}}, "NO DATA"), QStringLiteral("NO DATA"));
}

QTEST_GUILESS_MAIN(TestModelUnfiledNotes)
#include "tst_model_unfilednotes.moc"
