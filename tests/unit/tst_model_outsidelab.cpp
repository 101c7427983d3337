// What the outside-lab boxes take as they are typed into, and where an accepted outside INR or HCT
// goes.
#include "OutsideLabEntry.h"
#include "WorkstationLocale.h"

#include <QTest>

// Runs the outside-lab entry helpers over tables of typed text and dates, with no dialog involved.
// Each _data slot fills named columns, and the slot of the same name without the suffix runs once
// per row, so a column's name and type must match its QFETCH. Where the decimal separator matters,
// a WorkstationLocale is built from the row's locale before the helper is called. The two place
// tests turn an invalid QDate into an empty optional, which is how a missing earlier result
// reaches the helpers.
Q_DECLARE_METATYPE(TInrPlausibility)

class TestOutsideLab : public QObject {
    Q_OBJECT
private slots:
    void labValues_data();
    void labValues();
    void inrPlausibility_data();
    void inrPlausibility();
    void locationText_data();
    void locationText();
    void characters();
    void outsideInrPlace_data();
    void outsideInrPlace();
    void outsideHctPlace_data();
    void outsideHctPlace();
};

// The text is judged while it is being typed, so an empty box and an unfinished "2." have to pass;
// a check that wanted a complete number would stop the user halfway to 2.45. The decimals column
// is a maximum: with 2, "2.45" passes and "2.456" does not.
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
    // Only the current locale's separator counts: the comma is refused here, the point in the last
    // row.
    QTest::newRow("a comma with a decimal point") << point << "2,4" << 2 << false;
    QTest::newRow("decimal comma: INR two decimals") << comma << "2,45" << 2 << true;
    QTest::newRow("decimal comma: INR three decimals") << comma << "2,456" << 2 << false;
    QTest::newRow("decimal comma: HCT one decimal") << comma << "41,5" << 1 << true;
    QTest::newRow("decimal comma: HCT two decimals") << comma << "41,55" << 1 << false;
    QTest::newRow("decimal comma: a point") << comma << "2.4" << 2 << false;
}

void TestOutsideLab::labValues() {
    QFETCH(QLocale, locale);
    // IsLabValueText is given no locale, so this object has to be constructed before the call and
    // live until after it.
    const WorkstationLocale workstation(locale);
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(bool, accepted);
    QCOMPARE(IsLabValueText(text, decimals), accepted);
}

// Both ends of 0.8-10 belong to the plausible range: 0.8 and 10 pass, 0.79 and 10.01 are asked
// about. Zero and a lone separator are refused outright, whereas an empty box is plausible because
// an HCT may be entered alone.
void TestOutsideLab::inrPlausibility_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<TInrPlausibility>("plausibility");
    QTest::addColumn<QString>("question");
    const QLocale point = QLocale::c();
    const QLocale comma = WorkstationLocale::decimalComma();
    const auto plausible = TInrPlausibility::Plausible;
    const auto unusual = TInrPlausibility::Unusual;
    const auto refused = TInrPlausibility::Refused;
    QTest::newRow("no INR, only an HCT") << point << "" << plausible << QString();
    QTest::newRow("0 is no result") << point << "0" << refused << QString();
    QTest::newRow("0.00 is no result either") << point << "0.00" << refused << QString();
    QTest::newRow("a lone separator") << point << "." << refused << QString();
    QTest::newRow("0.79 asked") << point << "0.79" << unusual << "INR 0.79 is outside 0.8-10. Is it right?";
    QTest::newRow("0.8 at the low end") << point << "0.8" << plausible << QString();
    QTest::newRow("2.4") << point << "2.4" << plausible << QString();
    QTest::newRow("10 at the high end") << point << "10" << plausible << QString();
    QTest::newRow("10.01 asked") << point << "10.01" << unusual
                                 << "INR 10.01 is outside 0.8-10. Is it right?";
    QTest::newRow("25 asked") << point << "25" << unusual << "INR 25 is outside 0.8-10. Is it right?";
    // The question quotes the text as typed and writes its own low bound with the locale's comma,
    // as 0,8.
    QTest::newRow("decimal comma: 0,5 asked")
        << comma << "0,5" << unusual << "INR 0,5 is outside 0,8-10. Is it right?";
    QTest::newRow("decimal comma: 0,8 at the low end") << comma << "0,8" << plausible << QString();
}

void TestOutsideLab::inrPlausibility() {
    QFETCH(QLocale, locale);
    const WorkstationLocale workstation(locale);
    QFETCH(QString, typed);
    QFETCH(TInrPlausibility, plausibility);
    QFETCH(QString, question);
    QCOMPARE(InrPlausibility(typed), plausibility);
    // Only the unusual rows carry a question; the others hold a null string that is not compared.
    if (plausibility == TInrPlausibility::Unusual)
        QCOMPARE(UnusualInrQuestion(typed), question);
}

void TestOutsideLab::locationText_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    // A CR LF pair becomes one space, not two.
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
    // The é is a letter to Unicode and still refused, so a check built on QChar::isLetter would
    // fail here.
    for (QChar c : QStringLiteral(".-#/&é"))
        QVERIFY2(!IsLocationChar(c), qPrintable(QString(c)));
    for (QChar c : QStringLiteral("0123456789()-Xx"))
        QVERIFY2(IsLabPhoneChar(c), qPrintable(QString(c)));
    // A space is refused here although a location may hold one.
    for (QChar c : QStringLiteral(" .+aY"))
        QVERIFY2(!IsLabPhoneChar(c), qPrintable(QString(c)));
}

void TestOutsideLab::outsideInrPlace_data() {
    QTest::addColumn<QDate>("outside");
    QTest::addColumn<QDate>("prior");
    QTest::addColumn<bool>("historical");
    const QDate day(2026, 12, 14);
    QTest::newRow("before the last INR") << day.addDays(-1) << day << true;
    // The comparison is strict: a result of the same day is not older than the last one, so
    // nothing is asked.
    QTest::newRow("the same day") << day << day << false;
    QTest::newRow("after it") << day.addDays(1) << day << false;
    QTest::newRow("no INR on record") << day << QDate() << false;
}

void TestOutsideLab::outsideInrPlace() {
    QFETCH(QDate, outside);
    QFETCH(QDate, prior);
    QFETCH(bool, historical);
    const auto place = OutsideInrPlace(outside, prior.isValid() ? std::optional(prior) : std::nullopt);
    // Only the asking outcome is told apart; any other enum value satisfies the rows that expect
    // false.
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
    const auto place = OutsideHctPlace(outside, last.isValid() ? std::optional(last) : std::nullopt);
    QCOMPARE(place == TOutsideHctPlace::AskReplace, askReplace);
}

// No application object is created, so the helpers called here must not need one.
QTEST_APPLESS_MAIN(TestOutsideLab)
#include "tst_model_outsidelab.moc"
