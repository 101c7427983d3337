// The demonstration clinic's patients: two clinics with their parameters, the indications, and
// patients whose year of flowsheet and laboratory history exercises every screen of the tool.
// Every name, number and address is invented.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class Store;

struct DemoPatient {
    qint64 ien;
    QString name;
    QString shows; // what the patient is there to exercise
};

// A clinic's parameters as the demo clinics have them, with the clinic's own name and address on its
// letters, its default tablet strength in mg, whether appointments carry a time ("0" or "1") and its
// three visit locations ("office|phone|no data"). Generated clinic networks use them too.
QHash<QString, QString> clinicParameters(const QString &letterClinic, const QString &street,
                                         const QString &city, const QString &phone, const QString &fax,
                                         const QString &pillStrength, const QString &appointmentTime,
                                         const QString &locations);

// Fills a store that already holds the demo users; dates are counted back from today.
void addPatientDemoData(Store &store);
QList<DemoPatient> demoPatients();
