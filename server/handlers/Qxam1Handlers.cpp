// The anticoagulation file read by the tool at start-up: whether a patient is enrolled, the
// profile, the flowsheet, outside INR values for the chart and the percent of INRs in goal.
#include "Handlers.h"

#include "FlowsheetFigures.h"
#include "PatientCalls.h"
#include "RpcRegistry.h"
#include "ServerContext.h"
#include "Session.h"
#include "store/AnticoagFile.h"
#include "store/Clinics.h"
#include "store/Patients.h"

#include "Clock.h"
#include "WorkstationFormats.h"

namespace {

QString shortDate(const std::optional<QDate> &date) {
    return date ? WorkstationFormats::shortDate(*date) : QString();
}

// "1" the patient is not yet in the anticoagulation file, "99" no clinic has its parameters set
// (so a patient cannot be added), "0" an enrolled patient.
RpcAnswer patientCheck(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    if (!ien || !Patients(call.store()).patient(*ien))
        return RpcAnswer::error(QStringLiteral("There is no patient %1.").arg(call.text(0)));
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
        shortDate(p.feeBasisExpires),
        p.providerDuz ? QString::number(*p.providerDuz) : QString(),
        shortDate(p.standingOrderExpires),
        shortDate(p.reminderDate),
        lockPiece,
        p.nextDayCallback ? "1" : "0",
        p.noDrawDays,
    };
    return RpcAnswer::lines({listLine(p.instructions), listLine(p.risks), listLine(p.people),
                             profileLine.join(u'^'), listLine(p.reminder),
                             listLine(p.lmwhBridging ? "1" : "0", p.bridgingComments)});
}

QString joinedTrimmed(const QStringList &parts) {
    QString text = parts.join(u'|');
    while (text.endsWith(u'|'))
        text.chop(1);
    return text;
}

// Each entry: a header line, its comment lines, its complication lines. Header pieces: 1
// "comments,complications|INR date", 2 entry number, 3 INR, 4 lab|phone|fax, 5 tablet strength,
// 6 weekly dose, 7 daily mg Sunday to Saturday, 8 patient notice, 9 encounter date-time, 10 who
// entered it, 11 indication, 12 INR goal, 13 show code, 14 HCT|date|location.
RpcAnswer flowsheet(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    if (!ien)
        return RpcAnswer::lines({});
    QStringList lines;
    for (const FlowsheetEntry &e : AnticoagFile(call.store()).flowsheet(*ien)) {
        const QString counts = QStringLiteral("%1,%2|%3")
                                   .arg(e.comments.size())
                                   .arg(e.complications.size())
                                   .arg(WorkstationFormats::shortDate(e.inrDate));
        const QString hct = e.hctValue.isEmpty()
                                ? QString()
                                : joinedTrimmed({e.hctValue, shortDate(e.hctDate), e.hctLocation});
        lines << QStringList{counts,
                             QString::number(e.entryNumber),
                             e.inr,
                             joinedTrimmed({e.labLocation, e.labPhone, e.labFax}),
                             e.pillStrength,
                             e.weeklyDose,
                             e.dailyDoses,
                             e.patientNotice,
                             e.encounterDateTime,
                             e.enteredBy ? PatientCalls::userName(call.store(), *e.enteredBy) : QString(),
                             e.indication,
                             e.inrGoal,
                             QString::number(e.showCode),
                             hct}
                     .join(u'^');
        lines << e.comments << e.complications;
    }
    return RpcAnswer::lines(lines);
}

// The tool sends the outside INRs of the last six months from its own reading of the flowsheet;
// the server dates them for the chart.
RpcAnswer outsideInrs(RpcCall &call) {
    return RpcAnswer::lines(FlowsheetFigures::outsideInrLines(call.text(0)));
}

// percent^number of INR values, over the last year; the second parameter "1" leaves out visits
// at which the patient counted as complex.
RpcAnswer percentInGoal(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    const auto profile = ien ? AnticoagFile(call.store()).profile(*ien) : std::nullopt;
    if (!profile)
        return RpcAnswer::value("0^0");
    const auto share =
        FlowsheetFigures::percentInGoal(AnticoagFile(call.store()).flowsheet(*ien), profile->inrGoal,
                                        Clock::today().addYears(-1), call.text(1) == "1");
    return RpcAnswer::value(QStringLiteral("%1^%2").arg(share.percent).arg(share.count));
}

} // namespace

void registerQxam1Handlers(RpcRegistry &registry) {
    registry.add("QXAM1 PTCHECK", patientCheck);
    registry.add("QXAM1 ACDATA", profileData);
    registry.add("QXAM1 FLOWTT", flowsheet);
    registry.add("QXAM1 OUTINR", outsideInrs);
    registry.add("QXAM1 PCGOAL", percentInGoal);
    registerQxam1LockHandlers(registry);
}
