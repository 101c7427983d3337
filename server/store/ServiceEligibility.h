// What the server knows of a patient's service connection: the rated disabilities as the
// encounter dialog lists them, and which service-connection questions apply to the patient's
// visits, each with the answer the server suggests.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class Store;

class ServiceEligibility {
public:
    explicit ServiceEligibility(Store &store) : store(store) {}

    QStringList disabilities(qint64 patientIen);
    // The questions that apply, by key ("SC", "AO", ...), with whether the suggested answer is Yes.
    QHash<QString, bool> questions(qint64 patientIen);

    void addDisability(qint64 patientIen, const QString &text);
    void addQuestion(qint64 patientIen, const QString &key, bool defaultYes);

private:
    Store &store;
};
