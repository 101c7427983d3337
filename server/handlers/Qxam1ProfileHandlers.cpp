// The patient's place in the anticoagulation file: whether the patient is enrolled, and the
// profile with its memo lists.
#include "Handlers.h"

#include "PatientCalls.h"
#include "RpcRegistry.h"
#include "ServerContext.h"
#include "Session.h"
#include "store/AnticoagFile.h"
#include "store/Clinics.h"
#include "store/Patients.h"

#include "WorkstationFormats.h"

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

// A memo list as one line: the number of lines, then one piece a line. Blank lines are left out
// because the tool stops reading at the first empty piece.
QString listLine(const QString &first, const QStringList &lines) {
    QStringList pieces{first};
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            pieces << line;
    return pieces.join(u'^');
}

QString listLine(const QStringList &lines) {
    return listLine(QString::number(lines.size()), lines);
}

// The next draw as the tool files it: the short date, "@" and the time as "h:mm AP" when one is set.
QString nextDraw(const Profile &p) {
    if (!p.nextDrawDate)
        return {};
    QString text = WorkstationFormats::shortDate(*p.nextDrawDate);
    if (p.nextDrawTime)
        text += u'@' + p.nextDrawTime->toString("h:mm AP");
    return text;
}

// Six lines: 0 special instructions, 1 risks, 2 people allowed to take a message, 3 the profile
// line, 4 the reminder, 5 bridging ("1" eligible, then the comments). The lock piece (19) reads
// "1|" + the holder's name when a session other than the caller's holds the chart, else "0".
RpcAnswer profileData(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    const auto profile = ien ? AnticoagFile(call.store()).profile(*ien) : std::nullopt;
    if (!profile)
        return RpcAnswer::error(
            ien ? RpcFault::NoSuchRecord : RpcFault::BadParameter,
            QStringLiteral("Patient %1 is not in the anticoagulation file.").arg(call.text(0)));
    const Profile &p = *profile;

    QString lockPiece = QStringLiteral("0");
    if (const auto holder = call.server.locks.holding(PatientCalls::lockName(*ien));
        holder && holder->sessionId != call.session.id)
        lockPiece = "1|" + PatientCalls::userName(call.store(), holder->duz);

    const QStringList profileLine{
        QString::number(p.patientIen),
        p.inrGoal,
        p.indicationText.isEmpty() ? QString() : p.indicationText + u'=' + p.indicationCode,
        nextDraw(p),
        p.startDate,
        p.stopDate,
        p.duration,
        p.signedAgreement,
        p.orientationDate,
        QString::number(p.complexity),
        p.messagePermission,
        p.amMeds,
        p.tempSaveMarker,
        QString::number(p.feeBasis),
        PatientCalls::shortDate(p.feeBasisExpires),
        p.providerDuz ? QString::number(*p.providerDuz) : QString(),
        PatientCalls::shortDate(p.standingOrderExpires),
        PatientCalls::shortDate(p.reminderDate),
        lockPiece,
        p.nextDayCallback ? "1" : "0",
        p.noDrawDays,
    };
    return RpcAnswer::lines({listLine(p.instructions), listLine(p.risks), listLine(p.people),
                             profileLine.join(u'^'), listLine(p.reminder),
                             listLine(p.lmwhBridging ? "1" : "0", p.bridgingComments)});
}

} // namespace

void registerQxam1ProfileHandlers(RpcRegistry &registry) {
    registry.add("QXAM1 PTCHECK", patientCheck);
    registry.add("QXAM1 ACDATA", profileData);
}
