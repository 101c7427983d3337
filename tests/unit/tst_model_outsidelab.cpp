// What the outside-lab boxes take as they are typed into, and where an accepted outside INR or HCT
// goes.
#include "OutsideLabEntry.h"
#include "WorkstationLocale.h"

#include <QTest>

// Checks the rules for the outside-lab boxes as free functions, without any window. Text rules
// cover lab values, the location and the characters of the location and phone boxes; date rules
// decide whether an outside INR or HCT needs a question first. Lab values also depend on the
// workstation's decimal separator, which has to be set before the check is called.
class TestOutsideLab : public QObject {
    Q_OBJECT
private slots:
    void labValues_data();
    void labValues();
    void locationText_data();
    void locationText();
    void characters();
    void outsideInrPlace_data();
    void outsideInrPlace();
    void outsideHctPlace_data();
    void outsideHctPlace();
};

// Partial input such as "" or "2." must pass, since a value is checked while it is still being
// typed. The number of decimals is an upper limit, 2 for an INR and 1 for an HCT.
void TestOutsideLab::labValues_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("accepted");
    const QLocale point = QLocale::c();
    const QLocale comma = WorkstationLocale::decimalComma();
    QTest::newRow("empty") << point << "" << 2 << true;
    QTest::newRow("INR on the way") << point << "2." << 2 << true;
    QTest::newRow("INR two decimals") << point << "2.45" << 2 << true;
    QTest::newRow("INR three decimals") << point << "2.456" << 2 << false;
    QTest::newRow("HCT one decimal") << point << "41.5" << 1 << true;
    QTest::newRow("HCT two decimals") << point << "41.55" << 1 << false;
    QTest::newRow("second separator") << point << "2.4.5" << 2 << false;
    QTest::newRow("letter") << point << "2a" << 2 << false;
    QTest::newRow("minus") << point << "-2" << 2 << false;
    QTest::newRow("a comma with a decimal point") << point << "2,4" << 2 << false;
    QTest::newRow("decimal comma: INR two decimals") << comma << "2,45" << 2 << true;
    // The comma counts as the decimal separator and not as a thousands mark, so "2,456" has three
    // decimals and is refused.
    QTest::newRow("decimal comma: INR three decimals") << comma << "2,456" << 2 << false;
    QTest::newRow("decimal comma: HCT one decimal") << comma << "41,5" << 1 << true;
    QTest::newRow("decimal comma: HCT two decimals") << comma << "41,55" << 1 << false;
    QTest::newRow("decimal comma: a point") << comma << "2.4" << 2 << false;
}

void TestOutsideLab::labValues() {
    QFETCH(QLocale, locale);
    // IsLabValueText takes no locale argument, so this object must exist before the call: "2.4"
    // passes with a decimal point and fails with a decimal comma.
    const WorkstationLocale workstation(locale);
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(bool, accepted);
    QCOMPARE(IsLabValueText(text, decimals), accepted);
}

// A line break becomes one blank, and CR LF counts as a single break, not two.
void TestOutsideLab::locationText_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::newRow("two lines") << "ST. BRIGID\r\nLAB"
                               << "ST. BRIGID LAB";
    QTest::newRow("line feeds only") << "A\nB\nC"
                                     << "A B C";
    QTest::newRow("one line") << "Lakeside Lab, 2"
                              << "Lakeside Lab, 2";
}

void TestOutsideLab::locationText() {
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QCOMPARE(LocationText(pasted), kept);
}

void TestOutsideLab::characters() {
    for (QChar c : QStringLiteral("aZ09 ,"))
        QVERIFY2(IsLocationChar(c), qPrintable(QString(c)));
    // The message names the character, as the loop would otherwise not show which one failed.
    for (QChar c : QStringLiteral(".-#/&é"))
        QVERIFY2(!IsLocationChar(c), qPrintable(QString(c)));
    for (QChar c : QStringLiteral("0123456789()-Xx"))
        QVERIFY2(IsLabPhoneChar(c), qPrintable(QString(c)));
    for (QChar c : QStringLiteral(" .+aY"))
        QVERIFY2(!IsLabPhoneChar(c), qPrintable(QString(c)));
}

// Only a date strictly before the prior INR raises the question; the same day does not.
void TestOutsideLab::outsideInrPlace_data() {
    QTest::addColumn<QDate>("outside");
    QTest::addColumn<QDate>("prior");
    QTest::addColumn<bool>("historical");
    const QDate day(2026, 12, 14);
    QTest::newRow("before the last INR") << day.addDays(-1) << day << true;
    QTest::newRow("the same day") << day << day << false;
    QTest::newRow("after it") << day.addDays(1) << day << false;
    QTest::newRow("no INR on record") << day << QDate() << false;
}

void TestOutsideLab::outsideInrPlace() {
    QFETCH(QDate, outside);
    QFETCH(QDate, prior);
    QFETCH(bool, historical);
    // An invalid QDate in the table stands for no INR on record and is turned into an empty
    // optional here.
    const auto place = OutsideInrPlace(outside, prior.isValid() ? std::optional(prior) : std::nullopt);
    QCOMPARE(place == TOutsideInrPlace::AskHistorical, historical);
}

void TestOutsideLab::outsideHctPlace_data() {
    QTest::addColumn<QDate>("outside");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<bool>("askReplace");
    const QDate day(2026, 12, 14);
    QTest::newRow("before the last HCT") << day.addDays(-1) << day << true;
    QTest::newRow("the same day") << day << day << false;
    QTest::newRow("after it") << day.addDays(1) << day << false;
    QTest::newRow("no HCT on record") << day << QDate() << false;
}

void TestOutsideLab::outsideHctPlace() {
    QFETCH(QDate, outside);
    QFETCH(QDate, last);
    QFETCH(bool, askReplace);
    // As for the INR, an invalid date becomes an empty optional. With no earlier HCT there is
    // nothing to replace, so no question is expected.
    const auto place = OutsideHctPlace(outside, last.isValid() ? std::optional(last) : std::nullopt);
    QCOMPARE(place == TOutsideHctPlace::AskReplace, askReplace);
}

QTEST_APPLESS_MAIN(TestOutsideLab)
#include "tst_model_outsidelab.moc"
