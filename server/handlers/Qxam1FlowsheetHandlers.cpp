// The flowsheet as the tool reads it: the entries, outside INR values for the chart and the
// percent of INRs in goal.
#include "Handlers.h"

#include "FlowsheetFigures.h"
#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "ServerContext.h"
#include "Session.h"
#include "store/AnticoagFile.h"

#include "WorkstationFormats.h"

namespace {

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
        const QString hct =
            e.hctValue.isEmpty()
                ? QString()
                : joinedTrimmed({e.hctValue, PatientCalls::shortDate(e.hctDate), e.hctLocation});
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

// The patient whose chart this session holds locked; the call names none.
std::optional<qint64> chartHeld(const RpcCall &call) {
    for (const auto &[name, holder] : call.server.locks.held())
        if (holder.isSession(call.session.id))
            if (const auto ien = PatientCalls::lockedPatient(name))
                return ien;
    return std::nullopt;
}

bool isClinicLab(const QString &location) {
    return location == QLatin1String("QZMC") || location == QLatin1String("PQZMC");
}

// The tool sends the outside INRs of the last six months from its own reading of the flowsheet;
// the server adds every completed outside-lab entry it stores for the chart this session holds
// (older ones too, so the chart shows them beside the laboratory's) and dates them all for the
// chart. A value sent and stored on one day is one line.
RpcAnswer outsideInrs(RpcCall &call) {
    QString values = call.text(0);
    if (!values.startsWith(u'^'))
        values.prepend(u'^');
    if (const auto ien = chartHeld(call))
        for (const FlowsheetEntry &e : AnticoagFile(call.store()).flowsheet(*ien))
            if (!e.inProgress && !e.inr.isEmpty() && !e.labLocation.isEmpty() && !isClinicLab(e.labLocation))
                values += u'^' + e.inr + u'^' + WorkstationFormats::shortDate(e.inrDate);
    return RpcAnswer::lines(FlowsheetFigures::outsideInrLines(values));
}

// percent^number of INR values, over the last year; the second parameter "1" leaves out visits
// at which the patient counted as complex.
RpcAnswer percentInGoal(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    const auto profile = ien ? AnticoagFile(call.store()).profile(*ien) : std::nullopt;
    if (!profile)
        return RpcAnswer::value("0^0");
    const QDate since = call.today().addYears(-1);
    const auto share = FlowsheetFigures::percentInGoal(AnticoagFile(call.store()).completedSince(*ien, since),
                                                       profile->inrGoal, since, call.text(1) == "1");
    return RpcAnswer::value(QStringLiteral("%1^%2").arg(share.percent).arg(share.count));
}

} // namespace

void registerQxam1FlowsheetHandlers(RpcRegistry &registry) {
    registry.add("QXAM1 FLOWTT", flowsheet);
    registry.add("QXAM1 OUTINR", outsideInrs);
    registry.add("QXAM1 PCGOAL", percentInGoal);
}
