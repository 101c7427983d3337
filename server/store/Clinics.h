// The anticoagulation clinics of the site, each clinic's parameters (named values) and the
// site's list of indications for therapy.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class Store;

struct Clinic {
    qint64 ien = 0;
    QString name;
    QString key; // the clinic's own number, ";", the station number of its division
};

struct Indication {
    QString text;
    QString icd9;
    QString icd10;
};

class Clinics {
public:
    explicit Clinics(Store &store) : store(store) {}

    QList<Clinic> clinics();
    std::optional<Clinic> byKey(const QString &key);
    std::optional<Clinic> byIen(qint64 ien);
    // A clinic counts as set up once its letter heading is given (the tool reads the parameters
    // as not set without it).
    bool isSetUp(qint64 clinicIen);
    bool anySetUp();
    QHash<QString, QString> parameters(qint64 clinicIen);

    qint64 add(const QString &name, const QString &stationNumber);
    void setParameters(qint64 clinicIen, const QHash<QString, QString> &values);

    QList<Indication> indications();
    void addIndication(const Indication &indication);

private:
    Store &store;
};
