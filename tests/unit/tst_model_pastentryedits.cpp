// Editing a past flowsheet entry: the next-draw line kept apart, the audit lines and the
// "QXAM1 LOG" list.
#include "PastEntryEdits.h"

#include <QTest>

using TSubscripts = QList<QPair<QString, QString>>;

namespace {

// The line begins with the word Next, so SplitNextDrawLine hands it back as it is, without putting
// "Next draw: " in front.
const QString NextDraw = QStringLiteral("Next draw: 02/12/27 -JSMITH");

// An INR corrected in the afternoon of 15 January 2027.
TEntryEdit inrCorrection() {
    // The kept line is held apart from Comments, just as SplitNextDrawLine returns the two. Date
    // is the day of the entry, while Now is the moment of the edit and supplies the stamps in the
    // audit lines: 14:05:09 becomes "2:05:09 PM".
    TEntryEdit edit;
    edit.PatientIEN = QStringLiteral("1017");
    edit.EntryNumber = QStringLiteral("23");
    edit.Date = QDate(2027, 1, 11);
    edit.Inr = QStringLiteral("2.6");
    edit.PatientNotice = QStringLiteral("phone");
    edit.WeeklyDose = QStringLiteral("35");
    edit.ProviderIEN = QStringLiteral("42");
    edit.ProviderShortName = QStringLiteral("JSMITH");
    edit.Comments = QStringList{"Doing well"};
    edit.KeptNextDrawLine = NextDraw;
    edit.Now = QDateTime(QDate(2027, 1, 15), QTime(14, 5, 9));
    return edit;
}

// The panel as "&Delete Entire Entry" leaves it: the stored date, every field and the comments empty.
TEntryEdit deletion() {
    // KeptNextDrawLine stays set on purpose: the log of a deleted entry must leave it out all the
    // same.
    TEntryEdit edit = inrCorrection();
    edit.Inr.clear();
    edit.PatientNotice.clear();
    edit.WeeklyDose.clear();
    edit.Comments.clear();
    edit.DeleteEntry = true;
    return edit;
}

} // namespace

// Follows an entry through an edit: SplitNextDrawLine parts the stored lines, EditedComments joins
// them again with the audit line, and EditLogSubscripts lays the result out as numbered values.
// Fixed times in the test data make the stamps predictable.
class TestModelPastEntryEdits : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void editedEntrySplitsTheSameLineAgain();
    void log_data();
    void log();
};

// The rows show how the last line is treated. A line starting with Next or a missed appointment is
// kept as it is, other text is kept with "Next draw: " in front, and after an edit line the one
// before it is looked at instead.
void TestModelPastEntryEdits::split_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("comments");
    QTest::addColumn<QString>("kept");
    const QString edited = QStringLiteral("Edited by: JSMITH - 01/15/27 2:05:09 PM");

    QTest::newRow("next draw last") << QStringList{"Doing well", NextDraw} << QStringList{"Doing well"}
                                    << NextDraw;
    QTest::newRow("missed appointment last")
        << QStringList{"No show", "Missed Appt; return: 02/12/27 -JSMITH"} << QStringList{"No show"}
        << "Missed Appt; return: 02/12/27 -JSMITH";
    QTest::newRow("a lone word") << QStringList{"Next"} << QStringList{} << "Next";
    // The kept line is taken out from between the two others, so the edit line moves up behind the
    // comment.
    QTest::newRow("edited after a next draw line: the edit line stays")
        << QStringList{"Doing well", NextDraw, edited} << QStringList{"Doing well", edited} << NextDraw;
    // Behind an edit line only a real next-draw line is lifted out. The plain comment stays where
    // it is and gets no prefix, unlike a plain comment in last place.
    QTest::newRow("edited after a plain comment: nothing kept")
        << QStringList{"Doing well", edited} << QStringList{"Doing well", edited} << QString();
    QTest::newRow("edited alone") << QStringList{edited} << QStringList{edited} << QString();
    QTest::newRow("plain comment last")
        << QStringList{"Doing well", "Return 2/12"} << QStringList{"Doing well"} << "Next draw: Return 2/12";
    QTest::newRow("the first word must be Next itself")
        << QStringList{"Nextday callback"} << QStringList{} << "Next draw: Nextday callback";
    QTest::newRow("the word is matched in its case")
        << QStringList{"next draw 2/12"} << QStringList{} << "Next draw: next draw 2/12";
    QTest::newRow("no comment lines") << QStringList{} << QStringList{} << QString();
    // A single "none" stands for no comments, so both results are empty. Next to other lines it is
    // treated like any last comment.
    QTest::newRow("the none of an entry without comments")
        << QStringList{"none"} << QStringList{} << QString();
    QTest::newRow("none among other lines is a comment")
        << QStringList{"Doing well", "none"} << QStringList{"Doing well"} << "Next draw: none";
    // An edit with nothing to keep files an empty last line, as the log row "nothing kept" shows.
    // Splitting drops that line, so it does not turn into a comment or a bare "Next draw: ".
    QTest::newRow("an earlier edit that kept nothing")
        << QStringList{"Doing well", edited, ""} << QStringList{"Doing well", edited} << QString();
}

void TestModelPastEntryEdits::split() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, comments);
    QFETCH(QString, kept);
    const TNextDrawSplit split = SplitNextDrawLine(lines);
    QCOMPARE(split.comments, comments);
    QCOMPARE(split.nextDrawLine, kept);
}

void TestModelPastEntryEdits::editedEntrySplitsTheSameLineAgain() {
    // The kept line must be filed last, after the edit stamp, so that the next edit finds it again
    // and does not add a second prefix.
    const QStringList filed = EditedComments(inrCorrection());
    QCOMPARE(filed, (QStringList{"Doing well", "Edited by: JSMITH - 01/15/27 2:05:09 PM", NextDraw}));
    const TNextDrawSplit again = SplitNextDrawLine(filed);
    QCOMPARE(again.nextDrawLine, NextDraw);
    QCOMPARE(again.comments, (QStringList{"Doing well", "Edited by: JSMITH - 01/15/27 2:05:09 PM"}));
}

// Subscripts 0 to 6 hold the patient, entry, date, INR, notice, dose and provider, 7 holds the
// number of comment lines, and the lines start at 8. In the first row the count is 3, so they fill
// 8, 9 and 10.
void TestModelPastEntryEdits::log_data() {
    QTest::addColumn<TEntryEdit>("edit");
    QTest::addColumn<TSubscripts>("subscripts");
    QTest::addColumn<QString>("complications");

    QTest::newRow("correction")
        << inrCorrection()
        << TSubscripts{{"0", "1017"},       {"1", "23"},
                       {"2", "01/11/27"},   {"3", "2.6"},
                       {"4", "phone"},      {"5", "35"},
                       {"6", "42"},         {"7", "3"},
                       {"8", "Doing well"}, {"9", "Edited by: JSMITH - 01/15/27 2:05:09 PM"},
                       {"10", NextDraw}}
        << QString();

    // The empty line is still filed and counted, so subscript 7 stays at 3. The morning time shows
    // the hour without a leading zero.
    TEntryEdit nothingKept = inrCorrection();
    nothingKept.KeptNextDrawLine.clear();
    nothingKept.Now = QDateTime(QDate(2027, 1, 15), QTime(9, 30, 0));
    QTest::newRow("nothing kept: an empty line")
        << nothingKept << TSubscripts{{"0", "1017"},       {"1", "23"},
                                      {"2", "01/11/27"},   {"3", "2.6"},
                                      {"4", "phone"},      {"5", "35"},
                                      {"6", "42"},         {"7", "3"},
                                      {"8", "Doing well"}, {"9", "Edited by: JSMITH - 01/15/27 9:30:00 AM"},
                                      {"10", ""}}
        << QString();

    // Removing the complications adds a line before the edit stamp, with the date but no time, and
    // raises the count to 4. The separate complication parameter becomes "0"; without a removal it
    // is empty.
    TEntryEdit stripped = inrCorrection();
    stripped.RemoveComplications = true;
    QTest::newRow("complications removed")
        << stripped
        << TSubscripts{{"0", "1017"},
                       {"1", "23"},
                       {"2", "01/11/27"},
                       {"3", "2.6"},
                       {"4", "phone"},
                       {"5", "35"},
                       {"6", "42"},
                       {"7", "4"},
                       {"8", "Doing well"},
                       {"9", "Complication entry deleted by: JSMITH on 01/15/27"},
                       {"10", "Edited by: JSMITH - 01/15/27 2:05:09 PM"},
                       {"11", NextDraw}}
        << "0";

    // The cleared fields keep their subscripts with empty values, so the numbering does not shift.
    // The deletion line replaces the edit stamp, and the kept next-draw line is not filed.
    QTest::newRow("deleted")
        << deletion()
        << TSubscripts{{"0", "1017"}, {"1", "23"}, {"2", "01/11/27"},
                       {"3", ""},     {"4", ""},   {"5", ""},
                       {"6", "42"},   {"7", "1"},  {"8", "Entry deleted by: JSMITH on 01/15/27"}}
        << QString();

    // Both audit lines are filed, the one for the complications first, which makes the count 2.
    TEntryEdit deletedWithComplications = deletion();
    deletedWithComplications.RemoveComplications = true;
    QTest::newRow("deleted with its complications")
        << deletedWithComplications
        << TSubscripts{{"0", "1017"},
                       {"1", "23"},
                       {"2", "01/11/27"},
                       {"3", ""},
                       {"4", ""},
                       {"5", ""},
                       {"6", "42"},
                       {"7", "2"},
                       {"8", "Complication entry deleted by: JSMITH on 01/15/27"},
                       {"9", "Entry deleted by: JSMITH on 01/15/27"}}
        << "0";
}

void TestModelPastEntryEdits::log() {
    QFETCH(TEntryEdit, edit);
    // The alias is needed because the comma inside QPair<QString, QString> would split the macro's
    // arguments. As a list the pairs are compared in order, with "10" after "9"; a map sorted by
    // text would put "10" before "2".
    QFETCH(TSubscripts, subscripts);
    QFETCH(QString, complications);
    QCOMPARE(EditLogSubscripts(edit), subscripts);
    QCOMPARE(EditLogComplicationParameter(edit), complications);
}

QTEST_APPLESS_MAIN(TestModelPastEntryEdits)
#include "tst_model_pastentryedits.moc"
