/*
 * Splits the server's caret-separated address and phone answers into structs and formats them as
 * the lines of the contact box. Parsing keeps the fields as they came; the blanks, commas and
 * closed gaps are added only when the lines are built.
 */
#include "ContactInformation.h"

#include "QXFn.h"

TPatientAddress ParseAddressAnswer(const QString &line) {
    auto p = [&line](int n) { return Piece(line, u'^', n); };
    TPatientAddress address;
    address.street1 = p(1);
    address.street2 = p(2);
    address.street3 = p(3);
    address.city = p(4);
    address.state = p(5);
    address.zip = p(6);
    address.badAddress = PieceView(line, u'^', 7) == QLatin1String("1");
    address.temporary = PieceView(line, u'^', 8) == QLatin1String(".121");
    return address;
}

TPatientPhones ParsePhoneAnswer(const QString &line) {
    return {Piece(line, u'^', 1), Piece(line, u'^', 2)};
}

TAddressLines AddressLinesOf(const TPatientAddress &address) {
    // Every line ends in a blank, so that a label never collapses to nothing.
    const QString blank = QStringLiteral(" ");
    QString street2 = address.street2 + u' ';
    QString street3 = address.street3 + u' ';
    const bool noCity = address.city.isEmpty() && address.state.isEmpty() && address.zip.isEmpty();
    QString city = noCity ? QString()
                          : address.city + QStringLiteral(",  ") + address.state + QStringLiteral("  ") +
                                address.zip + u' ';
    if (street2 == blank) {
        street2 = street3;
        street3 = blank;
    }
    if (street2 == blank) {
        street2 = city;
        city.clear();
    }
    return {address.street1 + u' ', street2, street3, city};
}

QString HomePhoneText(const TPatientPhones &phones) {
    return QStringLiteral("Home Phone: ") + phones.home + u' ';
}

QString WorkPhoneText(const TPatientPhones &phones) {
    return QStringLiteral("Work Phone: ") + phones.work + u' ';
}
