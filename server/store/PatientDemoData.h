// The demonstration clinic's patients: two clinics with their parameters, the indications, and
// patients whose year of flowsheet and laboratory history exercises every screen of the tool.
// Every name, number and address is invented.
#pragma once

#include <QList>
#include <QString>

class Store;

struct DemoPatient {
    qint64 ien;
    QString name;
    QString shows; // what the patient is there to exercise
};

// Fills a store that already holds the demo users; dates are counted back from today.
void addPatientDemoData(Store &store);
QList<DemoPatient> demoPatients();
