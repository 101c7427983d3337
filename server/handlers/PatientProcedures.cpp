/*
 * Turns request text into patient numbers and lock names, and decides whether a session may file
 * for a patient. filingRefusal first looks the patient up, then hands over to chartLockRefusal,
 * which compares the lock table's holder with the calling session. An empty result from either
 * means filing may go on; otherwise the caller returns the answer it gets. Asking can itself take
 * a lock, so the check is not a pure read.
 */
#include "PatientProcedures.h"

#include "RpcRegistry.h"
#include "ServerContext.h"
#include "Session.h"
#include "store/AnticoagFile.h"
#include "store/Patients.h"
#include "store/Users.h"

#include "WorkstationFormats.h"

#include <QStringList>

namespace {

const QString lockPrefix = QStringLiteral("PATIENT ");

} // namespace

std::optional<qint64> PatientCalls::patientIen(const QString &text) {
    const QString trimmed = text.trimmed();
    // toLongLong alone would accept a sign such as "+5", and isDigit alone would accept digits of
    // other scripts. Blank text passes this loop and fails the conversion below, as does a number
    // too large for qint64.
    for (QChar c : trimmed)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

QString PatientCalls::lockName(qint64 patientIen) {
    return lockPrefix + QString::number(patientIen);
}

std::optional<qint64> PatientCalls::lockedPatient(const QString &lockName) {
    if (!lockName.startsWith(lockPrefix))
        return std::nullopt;
    // "PATIENT 42" gives 42; a name with anything but a positive number after the prefix gives
    // none.
    return patientIen(lockName.mid(lockPrefix.size()));
}

std::optional<RpcAnswer> PatientCalls::chartLockRefusal(const RpcCall &call, qint64 patientIen) {
    const QString name = lockName(patientIen);
    // A patient not yet in the anticoagulation file has no chart the tool locked at start-up (it
    // takes no lock in new-patient mode), so the first filing for him takes it; another
    // workstation enrolling him at the same time is then refused.
    std::optional<LockTable::Holder> holder = call.server.locks.holding(name);
    // lock() answers with whoever holds the lock afterwards, possibly another session, so its
    // result goes through the same tests below.
    if (!holder && Patients(call.store()).patient(patientIen) &&
        !AnticoagFile(call.store()).enrolled(patientIen))
        holder = call.server.locks.lock(name, call.session.id, call.session.duz);
    if (holder && holder->isSession(call.session.id))
        return std::nullopt;
    if (holder)
        return RpcAnswer::notFiled(
            QStringLiteral("The chart is now open for %1 at another workstation; nothing was filed.")
                .arg(userName(call.store(), holder->duz)));
    // Reached when nobody holds the lock and none was taken, as for an enrolled patient whose lock
    // was released.
    return RpcAnswer::notFiled(
        QStringLiteral("This workstation no longer holds the lock on the chart; nothing was filed."));
}

std::optional<RpcAnswer> PatientCalls::filingRefusal(const RpcCall &call, qint64 patientIen) {
    if (!Patients(call.store()).patient(patientIen))
        return RpcAnswer::notFiled(QStringLiteral("There is no patient %1.").arg(patientIen));
    return chartLockRefusal(call, patientIen);
}

QString PatientCalls::userName(Store &store, qint64 duz) {
    const auto user = Users(store).user(duz);
    return user ? user->name : QString::number(duz);
}

QString PatientCalls::shortName(const QString &name) {
    const QString family = name.section(u',', 0, 0);
    // Skipping empty parts keeps at(0) valid when names are separated by several spaces.
    // "PROVIDER,DEMO ANN" gives "DAP".
    const QStringList given = name.section(u',', 1).split(u' ', Qt::SkipEmptyParts);
    QString initials;
    for (const QString &part : given)
        initials += part.at(0).toUpper();
    if (!family.isEmpty())
        initials += family.at(0).toUpper();
    return initials;
}

QString PatientCalls::shortDate(const std::optional<QDate> &date) {
    return date ? WorkstationFormats::shortDate(*date) : QString();
}
