/*
 * Prints what a patient's changed or deleted flowsheet entries held before. runPatientCommand
 * checks the arguments, opens the store and calls back with the patient it found. FlowsheetHistory
 * then supplies the versions as one list, which is walked once and cut into groups wherever the
 * entry number changes. Under a group's heading, a version shows who replaced it and when, then
 * the fields taken from its JSON.
 */
#include "HistoryCli.h"

#include "PatientCommand.h"
#include "store/FlowsheetHistory.h"
#include "store/Patients.h"
#include "store/Store.h"
#include "store/Users.h"

#include <QJsonArray>

namespace {

// The columns a reader looks for first, in the grid's order; the rest follow by name, except
// those the heading already names.
const QStringList leadingColumns = {"inr_date", "inr", "patient_notice", "weekly_dose"};
// "lines", "filing" and "complication_report" are nested, so printVersion unpacks them in passes
// of their own.
const QStringList namedInTheHeading = {"entry_number", "patient_ien", "lines", "filing",
                                       "complication_report"};

// toString() gives an empty string for a JSON value that is not a string, so numbers and nested
// objects drop out together with the empty fields.
void printVersion(const EntryVersion &version, Users &users, QTextStream &out) {
    // A user who is not found is shown by number, so the version still says who replaced it.
    const auto user = users.user(version.replacedBy);
    out << "  " << (version.change == QLatin1String("deleted") ? "deleted" : "changed") << " "
        << version.replacedAt.toString(Qt::ISODate) << " by "
        << (user ? user->name : QString::number(version.replacedBy)) << "; it was:\n";
    QStringList columns = leadingColumns;
    // QJsonObject::keys() comes sorted, so the remaining columns need no sorting here.
    for (const QString &key : version.entry.keys())
        if (!columns.contains(key) && !namedInTheHeading.contains(key))
            columns << key;
    // Empty fields are left out, so what the entry held stands out.
    for (const QString &column : columns)
        if (const QString value = version.entry.value(column).toString(); !value.isEmpty())
            out << "    " << column << ": " << value << "\n";
    // What the visit's filing and a complication report added, named by where they were kept.
    for (const char *part : {"filing", "complication_report"}) {
        // A missing part reads as an empty object and prints nothing.
        const QJsonObject fields = version.entry.value(QLatin1String(part)).toObject();
        for (const QString &column : fields.keys())
            if (const QString value = fields.value(column).toString();
                !value.isEmpty() && column != QLatin1String("entry_number"))
                out << "    " << part << "." << column << ": " << value << "\n";
    }
    // Each kind holds an array: a kind k with ["a", "b"] prints "k | a" and "k | b".
    const QJsonObject lines = version.entry.value("lines").toObject();
    for (const QString &kind : lines.keys())
        for (const QJsonValue &line : lines.value(kind).toArray())
            out << "    " << kind << " | " << line.toString() << "\n";
}

} // namespace

int runHistory(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    return runPatientCommand(
        QStringLiteral("history"), arguments, out, err,
        [](Store &store, const PatientRecord &person, QTextStream &out) {
            const qint64 patient = person.ien;
            Users users(store);
            FlowsheetHistory history(store);
            const QList<EntryVersion> versions = history.versions(patient);
            if (versions.isEmpty())
                out << "Patient " << patient << " has no changed or deleted flowsheet entries\n";
            // Versions of entries 7, 7, 9 print two headings. This needs an entry's versions to
            // stand together in the list, and entry numbers other than 0.
            qint64 entry = 0;
            for (const EntryVersion &version : versions) {
                if (version.entryNumber != entry) {
                    entry = version.entryNumber;
                    // The heading tells how the entry stands now, not at the time of the version:
                    // an entry that still has a patient is on the flowsheet.
                    out << "Entry " << entry << " ("
                        << (history.entryPatient(entry) ? "on the flowsheet" : "deleted from the flowsheet")
                        << ")\n";
                }
                printVersion(version, users, out);
            }
        });
}
