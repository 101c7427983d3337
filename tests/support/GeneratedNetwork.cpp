#include "GeneratedNetwork.h"

#include "FlowsheetRecord.h"

#include "WorkstationFormats.h"

namespace GeneratedNetwork {

QStringList chartOpeningProcedures() {
    return {"QXAM PATIENT", "QXAM1 ACDATA", "QXAM HCT",     "QXAM INR",
            "QXAM1 FLOWTT", "QXAM1 OUTINR", "QXAM1 PCGOAL", "QXAM2 SHOWRATE"};
}

QHash<QString, QStringList> openChart(const CallFunction &call, qint64 patientIen, const QDateTime &now) {
    const QString ien = QString::number(patientIen);
    QHash<QString, QStringList> answers;
    for (const char *procedure : {"QXAM PATIENT", "QXAM1 ACDATA", "QXAM HCT", "QXAM INR", "QXAM1 FLOWTT"})
        answers.insert(QString::fromLatin1(procedure), call(QString::fromLatin1(procedure), {ien}));
    answers.insert(
        "QXAM1 OUTINR",
        call("QXAM1 OUTINR", {RecentOutsideEntries(ParseFlowsheet(answers["QXAM1 FLOWTT"]), now)}));
    answers.insert("QXAM1 PCGOAL", call("QXAM1 PCGOAL", {ien, "1"}));
    answers.insert("QXAM2 SHOWRATE", call("QXAM2 SHOWRATE", {ien}));
    return answers;
}

QStringList workloadProcedures() {
    return {"QXAM2 ALLGOAL", "QXAM2 PTAPPT", "QXAM2 NOACT"};
}

QHash<QString, QStringList> clinicWorkload(const CallFunction &call, qint64 clinicIen) {
    const QString clinic = QString::number(clinicIen);
    return {{"QXAM2 ALLGOAL", call("QXAM2 ALLGOAL", {"30", clinic})},
            {"QXAM2 PTAPPT", call("QXAM2 PTAPPT", {clinic})},
            {"QXAM2 NOACT", call("QXAM2 NOACT", {"60", clinic})}};
}

TVisitFiling visitToday(qint64 patientIen, const QString &clinicKey, qint64 clinicianDuz, QDate today) {
    TVisitFiling visit;
    visit.PatientIEN = QString::number(patientIen);
    visit.EntryDate = WorkstationFormats::shortDate(today);
    visit.EncounterDateTime = QStringLiteral("%1%2%3.1015")
                                  .arg(today.year() - 1700)
                                  .arg(today.month(), 2, 10, QChar(u'0'))
                                  .arg(today.day(), 2, 10, QChar(u'0'));
    visit.ProviderIEN = QString::number(clinicianDuz);
    visit.ProviderShortName = QStringLiteral("CC");
    visit.ClinicKey = clinicKey;
    visit.BannerInrValue = QStringLiteral("2.4");
    visit.BannerInrDate = visit.EntryDate;
    visit.OutsideLabDate = today;
    visit.PillStrength = QStringLiteral("5");
    visit.DayMilligrams = QStringList{"5", "5", "5", "5", "5", "5", "5"};
    visit.MilligramTotal = QStringLiteral("35");
    visit.PatientNotice = QStringLiteral("Clinic");
    visit.Comments = QStringList{"INR in goal; continue 35 mg weekly."};
    visit.IndicationText = QStringLiteral("Atrial fibrillation");
    visit.InrGoal = QStringLiteral("2.0-3.0");
    visit.NextDraw = today.addDays(28);
    visit.NextDrawText = WorkstationFormats::shortDate(visit.NextDraw);
    return visit;
}

} // namespace GeneratedNetwork
