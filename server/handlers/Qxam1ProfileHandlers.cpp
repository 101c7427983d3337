// The patient's place in the anticoagulation file: whether the patient is enrolled, and the
// profile with its memo lists, read and filed.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "ProfileAnswer.h"
#include "RpcRegistry.h"
#include "ServerContext.h"
#include "Session.h"
#include "store/AnticoagFile.h"
#include "store/Clinics.h"
#include "store/Patients.h"
#include "store/Users.h"

#include "WorkstationFormats.h"

#include <QHash>

namespace {

// "1" the patient is not yet in the anticoagulation file, "99" no clinic has its parameters set
// (so a patient cannot be added), "0" an enrolled patient.
RpcAnswer patientCheck(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    if (!ien || !Patients(call.store()).patient(*ien))
        return RpcAnswer::error(ien ? RpcFault::NoSuchRecord : RpcFault::BadParameter,
                                QStringLiteral("There is no patient %1.").arg(call.text(0)));
    if (!Clinics(call.store()).anySetUp())
        return RpcAnswer::value("99");
    return RpcAnswer::value(AnticoagFile(call.store()).enrolled(*ien) ? "0" : "1");
}

// The lock piece (19) reads "1|" + the holder's name when a session other than the caller's
// holds the chart, else "0".
RpcAnswer profileData(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    const auto profile = ien ? AnticoagFile(call.store()).profile(*ien) : std::nullopt;
    if (!profile)
        return RpcAnswer::error(
            ien ? RpcFault::NoSuchRecord : RpcFault::BadParameter,
            QStringLiteral("Patient %1 is not in the anticoagulation file.").arg(call.text(0)));

    QString lockPiece = QStringLiteral("0");
    if (const auto holder = call.server.locks.holding(PatientCalls::lockName(*ien));
        holder && !holder->isSession(call.session.id))
        lockPiece = "1|" + PatientCalls::userName(call.store(), holder->duz);
    return RpcAnswer::lines(ProfileAnswer::lines(*profile, lockPiece));
}

// A memo subscript: empty leaves the memo as it was, since the tool sends only changed memos.
void takeMemo(QStringList &memo, const QString &value) {
    if (!value.isEmpty())
        memo = value.split(u'^');
}

// What the profile line of "QXAM1 ADDTOP" changes in the profile on file; the reason when a piece
// is not what the tool sends.
std::optional<QString> applyProfileLine(Profile &p, const QString &line, Store &store) {
    auto piece = [&line](int n) { return line.section(u'^', n - 1, n - 1); };
    p.inrGoal = piece(2);
    p.indicationText = piece(3).section(u'=', 0, 0);
    p.indicationCode = piece(3).section(u'=', 1);

    const QString draw = piece(4);
    p.nextDrawDate.reset();
    p.nextDrawTime.reset();
    if (!draw.isEmpty()) {
        p.nextDrawDate = WorkstationFormats::parseShortDate(draw.section(u'@', 0, 0));
        if (!p.nextDrawDate)
            return QStringLiteral("The next draw date %1 is not a date.").arg(draw);
        if (const QString time = draw.section(u'@', 1).trimmed(); !time.isEmpty()) {
            QTime at = QTime::fromString(time, QStringLiteral("h:mm AP"));
            if (!at.isValid())
                at = QTime::fromString(time, QStringLiteral("H:mm"));
            if (!at.isValid())
                return QStringLiteral("The next draw time %1 is not a time.").arg(time);
            p.nextDrawTime = at;
        }
    }
    p.startDate = piece(5);
    p.stopDate = piece(6);
    p.duration = piece(7);
    if (piece(8) != QLatin1String("Y") && piece(8) != QLatin1String("N"))
        return QStringLiteral("The signed agreement must be Y or N.");
    p.signedAgreement = piece(8);
    p.orientationDate = piece(9);
    bool numeric = false;
    p.complexity = piece(10).toInt(&numeric);
    if (!numeric || p.complexity < 0 || p.complexity > 2)
        return QStringLiteral("The level of complexity must be 0, 1 or 2.");
    p.messagePermission = piece(11);
    p.amMeds = piece(12);
    p.tempSaveMarker = piece(13);
    p.feeBasis = piece(14).toInt();
    if (const auto provider = PatientCalls::patientIen(piece(16)); provider && Users(store).user(*provider))
        p.providerDuz = provider;
    p.reminderDate.reset();
    if (!piece(18).isEmpty()) {
        p.reminderDate = WorkstationFormats::parseShortDate(piece(18));
        if (!p.reminderDate)
            return QStringLiteral("The reminder date %1 is not a date.").arg(piece(18));
    }
    p.nextDayCallback = piece(20) == QLatin1String("1");
    // The draw-day restriction rides after the twentieth piece; a line without it keeps it.
    if (line.count(u'^') >= 20)
        p.noDrawDays = piece(21);
    return std::nullopt;
}

// "QXAM1 ADDTOP": subscript 0 the patient, 1 the profile line, 2-4 the changed memos, 5 the
// reminder, 6 bridging eligibility, 7 its comments, 8 the clinic. Files the whole profile or
// nothing: "1", or "0^" + why not.
RpcAnswer fileProfile(RpcCall &call) {
    QHash<QString, QString> values;
    for (const RpcEntry &entry : call.list(0))
        values.insert(entry.subscript, entry.value);
    const auto ien = PatientCalls::patientIen(values.value("0"));
    if (!ien)
        return RpcAnswer::notFiled(QStringLiteral("The profile names no patient."));
    if (const auto refusal = PatientCalls::chartLockRefusal(call, *ien))
        return *refusal;
    if (!Patients(call.store()).patient(*ien))
        return RpcAnswer::notFiled(QStringLiteral("There is no patient %1.").arg(*ien));
    const QString line = values.value("1");
    if (PatientCalls::patientIen(line.section(u'^', 0, 0)) != ien)
        return RpcAnswer::notFiled(QStringLiteral("The profile line is not for patient %1.").arg(*ien));
    const auto clinic = PatientCalls::patientIen(values.value("8"));
    if (!clinic || !Clinics(call.store()).byIen(*clinic))
        return RpcAnswer::notFiled(QStringLiteral("No clinic %1 is set up.").arg(values.value("8")));

    AnticoagFile file(call.store());
    const std::optional<Profile> earlier = file.profile(*ien);
    Profile p = earlier.value_or(Profile{});
    p.patientIen = *ien;
    p.clinicIen = clinic;
    if (const auto problem = applyProfileLine(p, line, call.store()))
        return RpcAnswer::notFiled(*problem);
    takeMemo(p.instructions, values.value("2"));
    takeMemo(p.risks, values.value("3"));
    takeMemo(p.people, values.value("4"));
    p.reminder = values.value("5").isEmpty() ? QStringList() : values.value("5").split(u'^');
    p.lmwhBridging = values.value("6") == QLatin1String("1");
    takeMemo(p.bridgingComments, values.value("7"));

    if (earlier)
        file.replaceProfile(p, ProfileAnswer::version(*earlier), call.session.duz, call.now());
    else
        file.addProfile(p);
    return RpcAnswer::filed();
}

} // namespace

void registerQxam1ProfileHandlers(RpcRegistry &registry) {
    registry.add("QXAM1 PTCHECK", patientCheck);
    registry.add("QXAM1 ACDATA", profileData);
    registry.add("QXAM1 ADDTOP", fileProfile, {.effect = RpcEffect::Files});
}
