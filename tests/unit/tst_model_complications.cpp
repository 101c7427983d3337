// The complication summary built from the ticks of the "Complications" page.
#include "ComplicationText.h"

#include <QTest>

// Table-driven checks of how a set of ticked boxes becomes text, a number, and one filed string
// that joins the two. Each _data slot fills the rows, and the slot of the same name then runs once
// per row, fetching the columns by name. In the text every piece ends with ^: major bleeds come
// first behind MB:, then the minor bleed, the thrombotic event and the comment lines behind C:.
// The declaration lets the box structure serve as a column type.
Q_DECLARE_METATYPE(TComplicationBoxes)

class TestModelComplications : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void filedValue_data();
    void filedValue();
};

void TestModelComplications::text_data() {
    QTest::addColumn<TComplicationBoxes>("boxes");
    QTest::addColumn<QString>("text");

    QTest::newRow("nothing ticked") << TComplicationBoxes{} << "";

    TComplicationBoxes everyMajor;
    everyMajor.transfusion = everyMajor.hemoglobinDrop = everyMajor.hospitalization = true;
    everyMajor.criticalArea = everyMajor.death = true;
    QTest::newRow("major bleeds, most serious first")
        << everyMajor
        << "MB:Death^MB:Bleed into critical area or organ^MB:Resulting in hospitalization^"
           "MB:Drop in hemoglobin of 2gm/dl or more^MB:Requiring transfusion of 2 or more units^";

    TComplicationBoxes mixed;
    mixed.thromboticEvent = mixed.minorBleed = mixed.hospitalization = true;
    mixed.commentChecked = true;
    mixed.comment = "Seen in ED\nFollow up in 2 days\n";
    // The comment splits at its line breaks into two C: pieces. The closing break would leave an
    // empty third part, which must not show up as C:^.
    QTest::newRow("every kind, comment lines last; a closing line break adds no piece")
        << mixed
        << "MB:Resulting in hospitalization^Minor Bleed^Thrombotic event^C:Seen in ED^C:Follow up in 2 days^";

    TComplicationBoxes windowsBreaks;
    windowsBreaks.commentChecked = true;
    windowsBreaks.comment = "first\r\n\r\nthird";
    // A \r\n pair counts as one break, so this gives three pieces and not five. Unlike a closing
    // break, an empty line in the middle is kept.
    QTest::newRow("an empty comment line still gives a piece") << windowsBreaks << "C:first^C:^C:third^";

    TComplicationBoxes unticked = mixed;
    unticked.commentChecked = false;
    QTest::newRow("a comment whose box is unticked is left out")
        << unticked << "MB:Resulting in hospitalization^Minor Bleed^Thrombotic event^";

    TComplicationBoxes emptyComment;
    emptyComment.thromboticEvent = emptyComment.commentChecked = true;
    QTest::newRow("ticked comment box without a comment") << emptyComment << "Thrombotic event^";
}

void TestModelComplications::text() {
    QFETCH(TComplicationBoxes, boxes);
    QFETCH(QString, text);
    QCOMPARE(ComplicationText(boxes), text);
}

void TestModelComplications::filedValue_data() {
    QTest::addColumn<TComplicationBoxes>("boxes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("value");

    TComplicationBoxes none;
    none.date = QDate(2027, 1, 15);
    none.comment = "typed, then unticked";
    // A date and a comment text without ticks file nothing: code 0 goes with an empty value,
    // without even the date.
    QTest::newRow("none") << none << 0 << QString();

    TComplicationBoxes majors = none;
    majors.hospitalization = majors.transfusion = majors.hemoglobinDrop = true;
    majors.criticalArea = majors.death = true;
    // Five ticked majors give code 5, which stands before the | and the date with two digits each
    // for month, day and year.
    QTest::newRow("every major but other, comment unticked")
        << majors << 5
        << "5|01/15/27^MB:Death^MB:Bleed into critical area or organ^MB:Resulting in hospitalization^"
           "MB:Drop in hemoglobin of 2gm/dl or more^MB:Requiring transfusion of 2 or more units^";

    TComplicationBoxes other = none;
    other.otherMajor = other.commentChecked = true;
    other.comment = "GI bleed\nseen in ED";
    // The tick adds 1 to the code but has no MB: piece of its own.
    QTest::newRow("other major: counted, spoken through its comment only")
        << other << 1 << "1|01/15/27^C:GI bleed^C:seen in ED^";

    TComplicationBoxes minorAndClot = none;
    minorAndClot.minorBleed = minorAndClot.thromboticEvent = minorAndClot.commentChecked = true;
    minorAndClot.comment = "DVT left leg";
    minorAndClot.date = QDate(2027, 1, 9);
    // Minor bleed and thrombotic event together make 110, so the units digit stays 0 when no major
    // bleed is counted.
    QTest::newRow("minor bleed and thrombotic event")
        << minorAndClot << 110 << "110|01/09/27^Minor Bleed^Thrombotic event^C:DVT left leg^";
}

void TestModelComplications::filedValue() {
    QFETCH(TComplicationBoxes, boxes);
    QFETCH(int, code);
    QFETCH(QString, value);
    QCOMPARE(ComplicationCode(boxes), code);
    QCOMPARE(ComplicationValue(boxes), value);
}

QTEST_APPLESS_MAIN(TestModelComplications)
#include "tst_model_complications.moc"
