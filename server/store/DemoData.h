// The demonstration clinic that `init --demo` makes: site values, divisions and users whose
// codes exercise each sign-on path. Demo only: the codes are printed and published.
#pragma once

#include <QList>
#include <QString>

class Store;

struct DemoUser {
    QString role;
    QString name;
    QString accessCode;
    QString verifyCode;
    QString signatureCode;
};

// Fills a new store and returns the users it made, with their codes.
QList<DemoUser> addDemoData(Store &store);
