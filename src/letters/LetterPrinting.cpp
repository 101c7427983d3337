/*
 * Turns one or two letter pages into a single run of the report engine and keeps the user's choice
 * about the calendar page. Both ways of running a letter pass through RunReports, which loads the
 * engine with the fields and calendar before executing all report names together.
 */
#include "LetterPrinting.h"

#include "ReportEngine.h"
#include "SettingsStore.h"

#include <QRegularExpression>

QString LetterPdfName(const QString &letter, const QString &patientName, QDate date) {
    // A run of refused characters becomes one space and the final simplifying merges doubled
    // blanks: "Dose: INR/Plan" comes out as "Dose INR Plan".
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|]+"));
    QString name = letter + QStringLiteral(" - ") + patientName.simplified() + QStringLiteral(" - ") +
                   date.toString(QStringLiteral("yyyy-MM-dd"));
    name.replace(refused, QStringLiteral(" "));
    return name.simplified() + QStringLiteral(".pdf");
}

namespace {

const QString LetterSettingsKey = QStringLiteral("Software\\Tarsa\\Anticoag\\Letters");
const QString CalendarWithLetterValue = QStringLiteral("CalendarWithLetter");

// The pages come from the first one's project file; each adds its fields over the ones before.
bool RunReports(TReportEngine &engine, const QList<TLetterReport> &pages, const QString &pdfName) {
    // Only the first page's flag counts, and clearing happens before any field is set, so the
    // second page cannot wipe the letter's fields.
    if (pages.first().clearFieldsFirst)
        engine.ClearFields();
    engine.SetProjectFile(pages.first().projectFile);
    if (!engine.Open())
        return false;
    QStringList reportNames;
    std::optional<TDosingCalendar> calendar;
    for (const TLetterReport &page : pages) {
        // Every field is set before anything is painted, so a name used by both pages takes the
        // later page's text in both.
        for (auto field = page.fields.begin(); field != page.fields.end(); ++field)
            engine.SetField(field.key(), field.value());
        if (page.calendar)
            calendar = page.calendar;
        reportNames << page.reportName;
    }
    // Set even when no page has a calendar, so that one from an earlier run is not printed with
    // this letter.
    engine.SetCalendar(calendar);
    const bool ran = engine.Execute(reportNames, pdfName);
    engine.Close();
    return ran;
}

} // namespace

bool RunLetterReport(TReportEngine &engine, const TLetterReport &letter, const QString &pdfName) {
    return RunReports(engine, {letter}, pdfName);
}

bool RunLetterWithCalendar(TReportEngine &engine, const TLetterReport &letter, const TLetterReport &calendar,
                           const QString &pdfName) {
    return RunReports(engine, {letter, calendar}, pdfName);
}

bool CalendarWithLetterChosen() {
    // Anything but "1" reads as off.
    return SettingsStore::readValue(SettingsStore::Store::User, LetterSettingsKey, CalendarWithLetterValue) ==
           QStringLiteral("1");
}

void RememberCalendarWithLetter(bool chosen) {
    // A store that cannot be written only costs the choice at the next visit.
    SettingsStore::writeValue(SettingsStore::Store::User, LetterSettingsKey, CalendarWithLetterValue,
                              chosen ? QStringLiteral("1") : QStringLiteral("0"));
}
