// The patient's address and phones: the answers read into their fields and the contact box's
// lines, whose blank street lines are closed up.
#include "ContactInformation.h"

#include <QTest>

// Checks the reading of ^-separated answers into address and phone structures, and the display
// lines made from them. An address goes through two steps, parsing and then line layout, and the
// layout test runs both so that its rows can start from the raw answer. The blanks at line ends
// and in empty lines are part of the expected result.
class TestModelContact : public QObject {
    Q_OBJECT
private slots:
    void addressAnswer();
    void addressLines_data();
    void addressLines();
    void phones();
};

void TestModelContact::addressAnswer() {
    // The last two pieces drive the two flags: 1 and .121 set both here, while 0 and an empty
    // piece set neither below.
    const TPatientAddress address = ParseAddressAnswer("12 HARBOR RD^APT 4^REAR^PORTLAND^ME^04101^1^.121");
    QCOMPARE(address.street1, QStringLiteral("12 HARBOR RD"));
    QCOMPARE(address.street3, QStringLiteral("REAR"));
    QCOMPARE(address.zip, QStringLiteral("04101"));
    QVERIFY(address.badAddress);
    QVERIFY(address.temporary);
    const TPatientAddress plain = ParseAddressAnswer("12 HARBOR RD^^^PORTLAND^ME^04101^0^");
    QVERIFY(!plain.badAddress);
    QVERIFY(!plain.temporary);
}

void TestModelContact::addressLines_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("lines"); // line 1, 2, 3, city line
    QTest::newRow("every line given") << "1 MAIN ST^APT 2^REAR^BATH^ME^04530"
                                      << QStringList{"1 MAIN ST ", "APT 2 ", "REAR ", "BATH,  ME  04530 "};
    QTest::newRow("blank second line takes the third")
        << "1 MAIN ST^^REAR^BATH^ME^04530" << QStringList{"1 MAIN ST ", "REAR ", " ", "BATH,  ME  04530 "};
    QTest::newRow("both blank: the city moves up")
        << "1 MAIN ST^^^BATH^ME^04530" << QStringList{"1 MAIN ST ", "BATH,  ME  04530 ", " ", ""};
    QTest::newRow("no city at all") << "1 MAIN ST^^^^^" << QStringList{"1 MAIN ST ", "", " ", ""};
    // The comma and the spacing stay although city and state are empty, hence the four blanks
    // before the zip.
    QTest::newRow("only a zip still makes a city line")
        << "1 MAIN ST^APT 2^^^^04530" << QStringList{"1 MAIN ST ", "APT 2 ", " ", ",    04530 "};
    QTest::newRow("empty answer") << "" << QStringList{" ", "", " ", ""};
}

void TestModelContact::addressLines() {
    QFETCH(QString, answer);
    QFETCH(QStringList, lines);
    const TAddressLines shown = AddressLinesOf(ParseAddressAnswer(answer));
    QCOMPARE((QStringList{shown.line1, shown.line2, shown.line3, shown.cityLine}), lines);
}

void TestModelContact::phones() {
    const TPatientPhones phones = ParsePhoneAnswer("207-555-0131^207-555-0132");
    QCOMPARE(HomePhoneText(phones), QStringLiteral("Home Phone: 207-555-0131 "));
    QCOMPARE(WorkPhoneText(phones), QStringLiteral("Work Phone: 207-555-0132 "));
    // A missing second piece leaves the label, its blank and the closing blank.
    QCOMPARE(WorkPhoneText(ParsePhoneAnswer("207-555-0131")), QStringLiteral("Work Phone:  "));
}

QTEST_APPLESS_MAIN(TestModelContact)
#include "tst_model_contact.moc"
