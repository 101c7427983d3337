// Record locks on patients' charts. A lock belongs to the session that took it and ends with it;
// taking one answers whether this session now holds it, so two workstations opening one chart at
// the same moment cannot both go on to edit it.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "ServerContext.h"
#include "Session.h"
#include "store/Patients.h"

#include <algorithm>

namespace {

// One literal: patient^provider. The lock is recorded for the signed-on user of this session,
// whoever the second piece names. "1" when this session now holds the lock, "0^" + the holder's
// name when another session does.
RpcAnswer lock(RpcCall &call) {
    const QString given = call.text(0).section(u'^', 0, 0);
    const auto ien = PatientCalls::patientIen(given);
    if (!ien || !Patients(call.store()).patient(*ien))
        return RpcAnswer::error(ien ? RpcFault::NoSuchRecord : RpcFault::BadParameter,
                                QStringLiteral("There is no patient %1 to lock.").arg(given));
    const LockTable::Holder holder =
        call.server.locks.lock(PatientCalls::lockName(*ien), call.session.id, call.session.duz);
    if (holder.isSession(call.session.id))
        return RpcAnswer::value("1");
    return RpcAnswer::value("0^" + PatientCalls::userName(call.store(), holder.duz));
}

// "1" when a lock was released, "0" when the chart was not locked. Releasing another session's
// lock is what the Utilities page is for (a workstation that hung with a chart open); the log
// keeps who did it, but not whose chart it was, since the log holds no patient's identity. A
// session whose own lock was released that way and which then unlocks the chart (as its window
// does on closing) leaves alone whoever took the chart since: releasing their lock would let a
// third workstation edit the chart beside them.
RpcAnswer unlock(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    if (!ien)
        return RpcAnswer::value("0");
    const QString name = PatientCalls::lockName(*ien);
    LockTable &locks = call.server.locks;
    if (locks.unlock(name, call.session.id))
        return RpcAnswer::value("1");
    if (locks.takenOver(name, call.session.id))
        return RpcAnswer::value("0");
    const auto was = locks.release(name);
    if (!was)
        return RpcAnswer::value("0");
    if (call.server.log)
        call.server.log(QStringLiteral("session %1 (%2) released a chart lock held by session %3 (%4)")
                            .arg(call.session.id)
                            .arg(PatientCalls::userName(call.store(), call.session.duz))
                            .arg(was->sessionId)
                            .arg(PatientCalls::userName(call.store(), was->duz)));
    return RpcAnswer::value("1");
}

// The locked charts, by patient name: patient^patient name^user who holds it.
RpcAnswer lockedPatients(RpcCall &call) {
    struct Row {
        qint64 ien;
        QString patient, holder;
    };
    QList<Row> rows;
    for (const auto &[name, holder] : call.server.locks.held()) {
        const auto ien = PatientCalls::lockedPatient(name);
        const auto patient = ien ? Patients(call.store()).patient(*ien) : std::nullopt;
        if (patient)
            rows.append({*ien, patient->name, PatientCalls::userName(call.store(), holder.duz)});
    }
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return a.patient != b.patient ? a.patient < b.patient : a.ien < b.ien;
    });
    QStringList lines;
    for (const Row &r : rows)
        lines << QStringLiteral("%1^%2^%3").arg(r.ien).arg(r.patient, r.holder);
    return RpcAnswer::lines(lines);
}

} // namespace

void registerQxam1LockHandlers(RpcRegistry &registry) {
    registry.add("QXAM1 LOCK", lock);
    registry.add("QXAM1 UNLOCK", unlock);
    registry.add("QXAM1 GETPT", lockedPatients);
}
