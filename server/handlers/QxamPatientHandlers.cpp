// The patient the user is working on and the signed-on provider.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "Session.h"
#include "store/AnticoagFile.h"
#include "store/ClinicalDates.h"
#include "store/Clinics.h"
#include "store/Patients.h"
#include "store/Users.h"

#include "WorkstationFormats.h"

namespace {

int ageOn(QDate birth, QDate day) {
    int age = day.year() - birth.year();
    if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day()))
        --age;
    return age;
}

// One line: 1 patient, 2 name, 3 sex, 4 date of birth, 5 age, 6 SSN, 7 today as a short date
// with "@" and the time, 8 the key of the clinic that follows the patient (empty for one not yet
// in the anticoagulation file), 9 the user's time-out in seconds, 10 the encounter's date and
// time (now). "0" when the user has no patient selected or the identifier names no patient.
RpcAnswer patient(RpcCall &call) {
    Store &store = call.store();
    const QString given = call.text(0).trimmed();
    const std::optional<qint64> ien =
        given.isEmpty() ? Patients(store).selected(call.session.duz) : PatientCalls::patientIen(given);
    const std::optional<PatientRecord> p = ien ? Patients(store).patient(*ien) : std::nullopt;
    if (!p)
        return RpcAnswer::value("0");

    QString clinicKey;
    if (const auto profile = AnticoagFile(store).profile(p->ien); profile && profile->clinicIen)
        if (const auto clinic = Clinics(store).byIen(*profile->clinicIen))
            clinicKey = clinic->key;
    const auto user = Users(store).user(call.session.duz);
    const QDateTime now = call.now();
    const QDateTime encounter(now.date(), QTime(now.time().hour(), now.time().minute()));
    return RpcAnswer::value(QStringList{
        QString::number(p->ien), p->name, p->sex, ClinicalDates::serverDate(p->birthDate),
        QString::number(ageOn(p->birthDate, now.date())), p->ssn,
        WorkstationFormats::shortDate(now.date()) + u'@' + now.toString("HH:mm"), clinicKey,
        user ? QString::number(user->dtimeSeconds) : QString(), ClinicalDates::serverDateTime(encounter)}
                                .join(u'^'));
}

// duz^name^initials of the signed-on user.
RpcAnswer provider(RpcCall &call) {
    const QString name = PatientCalls::userName(call.store(), call.session.duz);
    return RpcAnswer::value(QStringLiteral("%1^%2^%3")
                                .arg(QString::number(call.session.duz), name, PatientCalls::shortName(name)));
}

} // namespace

void registerQxamPatientHandlers(RpcRegistry &registry) {
    registry.add("QXAM PATIENT", patient);
    registry.add("QXAM PROVIDER", provider);
}
