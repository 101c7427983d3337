/*
 * Prints a patient's flowsheet as plain text. runPatientCommand() supplies the open store and the
 * patient; the callback then writes a summary line, each entry through printEntry(), and last the
 * entries that replaced one in progress. Nothing here writes to the store.
 */
#include "FlowsheetCli.h"

#include "PatientCommand.h"
#include "handlers/PatientProcedures.h"
#include "store/AnticoagFile.h"
#include "store/Patients.h"
#include "store/Store.h"

#include "WorkstationFormats.h"

namespace {

// The draw time shows only when there is a date, after "@" on a 12-hour clock, as in "@2:05 PM".
QString nextDraw(const Profile &p) {
    if (!p.nextDrawDate)
        return QStringLiteral("none");
    return WorkstationFormats::shortDate(*p.nextDrawDate) +
           (p.nextDrawTime ? u'@' + p.nextDrawTime->toString("h:mm AP") : QString());
}

void printEntry(Store &store, const FlowsheetEntry &e, QTextStream &out) {
    // Bars at the end are dropped, but those between fields stay, so that a fax without a phone is
    // still seen as the third field: a location alone prints as "Main", one with a fax as
    // "Main||555".
    QString lab = QStringList{e.labLocation, e.labPhone, e.labFax}.join(u'|');
    while (lab.endsWith(u'|'))
        lab.chop(1);
    out << "Entry " << e.entryNumber << "  " << WorkstationFormats::shortDate(e.inrDate) << "  INR "
        << (e.inr.isEmpty() ? QStringLiteral("none") : e.inr) << "  " << lab << "  " << e.pillStrength
        << " mg tablets, " << e.weeklyDose << " mg weekly (" << e.dailyDoses << ")  notice "
        << e.patientNotice << "  show " << e.showCode << "  by "
        << (e.enteredBy ? PatientCalls::userName(store, *e.enteredBy) : QStringLiteral("nobody"))
        << (e.inProgress ? "  IN PROGRESS" : "") << "\n";
    if (!e.hctValue.isEmpty())
        out << "  HCT " << e.hctValue << " " << PatientCalls::shortDate(e.hctDate) << " " << e.hctLocation
            << "\n";
    for (const QString &line : e.comments)
        out << "  | " << line << "\n";
    for (const QString &line : e.complications)
        out << "  ! " << line << "\n";
}

} // namespace

int runFlowsheet(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    return runPatientCommand(
        QStringLiteral("flowsheet"), arguments, out, err,
        [](Store &store, const PatientRecord &person, QTextStream &out) {
            const qint64 patient = person.ien;
            AnticoagFile file(store);
            const auto profile = file.profile(patient);
            // A patient can be in the store without a profile in this file. The return must come
            // before the summary, which reads the profile.
            if (!profile) {
                out << "Patient " << patient << " " << person.name << " is not in the anticoagulation file\n";
                return;
            }
            const QList<FlowsheetEntry> entries = file.flowsheet(patient);
            out << "Patient " << patient << " " << person.name << ": " << entries.size()
                << " entries, next draw " << nextDraw(*profile)
                << (profile->tempSaveMarker.isEmpty() ? "" : ", an entry in progress") << "\n";
            for (const FlowsheetEntry &e : entries)
                printEntry(store, e, out);
            // The earlier entry stays in the file, so these lines tell the reader which later
            // entry took its place.
            for (const EntryReplacement &r : file.entryReplacements(patient))
                out << "Entry " << r.earlier << " (in progress, kept) was replaced by entry " << r.later
                    << " at " << r.at.toString(Qt::ISODate) << " by "
                    << PatientCalls::userName(store, r.byDuz) << "\n";
        });
}
