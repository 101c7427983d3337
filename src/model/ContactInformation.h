// The patient's address and phones as "QXAM3 PTADR" and "QXAM3 PTFONE" return them, and the
// lines the banner shows, with the gaps of blank street lines closed.
#pragma once

#include <QString>

struct TPatientAddress {
    QString street1;
    QString street2;
    QString street3;
    QString city;
    QString state;
    QString zip;
    bool badAddress = false; // the site flagged it as not reaching the patient
    bool temporary = false;  // a temporary address stands in for the official one
};

TPatientAddress ParseAddressAnswer(const QString &line);

struct TPatientPhones {
    QString home;
    QString work;
};

TPatientPhones ParsePhoneAnswer(const QString &line);

// The four lines of the contact box, top to bottom.
struct TAddressLines {
    QString line1;
    QString line2;
    QString line3;
    QString cityLine;
};

// A blank second street line takes the third, and a second line still blank takes the city line,
// so the box has no hole in the middle.
TAddressLines AddressLinesOf(const TPatientAddress &address);

QString HomePhoneText(const TPatientPhones &phones);
QString WorkPhoneText(const TPatientPhones &phones);
