// The record model's readers of server answers fed whatever a broken server might send: the
// patient line, the clinic parameters, the profile, the flowsheet, the lock answer, the INRs, the
// address and phones, the laboratory figures and the indications.
#include "ClinicParameters.h"
#include "ClinicWorkload.h"
#include "ContactInformation.h"
#include "DoseAdvice.h"
#include "DoseProtocol.h"
#include "DosingSeed.h"
#include "FlowsheetRecord.h"
#include "Indications.h"
#include "InrChartLayout.h"
#include "InrChartPoints.h"
#include "LabResults.h"
#include "LastInr.h"
#include "PatientSession.h"
#include "ProfileRecord.h"
#include "TimeInRange.h"
#include "UnfiledNotes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <vector>

// AddressSanitizer records the stack of every allocation and release so that a report can show
// them; the readers make several small copies a line, and recording those stacks took a tenth to
// a fifth of the run time. Every access is still checked: a crash's input is kept, and running it
// again with ASAN_OPTIONS=malloc_context_size=30 shows where its memory came from and went.
// Freed memory is held back from reuse in a quarantine of 8 MB instead of 256: one input of 1 kB
// allocates about half a megabyte at most, so memory freed while an input is read is still held
// back when it is read again, and the memory in use stays in the cache (a sixth of the run time
// went to touching fresh pages).
extern "C" const char *__asan_default_options() {
    return "malloc_context_size=0:quarantine_size_mb=8";
}

// Inputs of at most 1 kB. A kilobyte holds a whole patient line, clinic parameters and profile
// answer together with several flowsheet entries and INR lines; each further line is read by the
// same code, and costs time with every reader. Side by side for 15 minutes from an empty corpus,
// this limit tried 2.8 million inputs and reached 673 branches, inputs of up to 4 kB 2.2 million
// and 655. Given first, so that a -max_len on the command line still wins (-max_len=0 for a
// longer saved input).
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static char maxLen[] = "-max_len=1024";
    static std::vector<char *> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + 1, maxLen);
    arguments.push_back(nullptr);
    *argc = int(arguments.size() - 1);
    *argv = arguments.data();
    // Without TZ the C library looks at the zone file again on every local-time conversion (a
    // time read from the profile makes one); naming the same file keeps each input free of
    // file-system calls.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');

    TPatientSession session;
    ApplyPatientLine(session, lines.value(0));
    SetLetterName(session);
    if (session.TimeoutSeconds <= 0 || session.EntryDate.size() > 8)
        __builtin_trap();
    FormattedSsn(session.PatientSSN);
    PatientCheckValue(lines.value(0));
    ParseLockAnswer(lines.value(0));

    TClinicParameters parameters;
    ClinicParametersAreSet(lines);
    ApplyClinicParameters(parameters, lines);

    ParseIndicationsAnswer(lines, parameters);

    const TProfileRecord profile = ParseProfile(lines);
    profile.InUse();
    profile.InUseBy();
    profile.NextDrawDate();
    profile.NextDrawTime();
    ReminderStateOn(profile, QDate(2026, 12, 22));

    const TFlowsheetRecord flowsheet = ParseFlowsheet(lines);
    if (flowsheet.LatestEntryIndex >= flowsheet.entries.size() || flowsheet.entries.size() > lines.size())
        __builtin_trap();
    static const QStringList noComments{QStringLiteral("none")};
    qsizetype linesRead = 0;
    for (const TFlowEntry &entry : flowsheet.entries)
        linesRead +=
            1 + (entry.comments == noComments ? 0 : entry.comments.size()) + entry.complications.size();
    // A count of 0 reads as the one comment "none", which is no line of the answer.
    if (linesRead > lines.size())
        __builtin_trap();
    RecentOutsideEntries(flowsheet, QDateTime(QDate(2026, 12, 22), QTime(9, 0)));
    for (const TFlowEntry &entry : flowsheet.entries) {
        entry.gridCells();
        const TDosingSeed seed = DosingSeedFromLastVisit(entry, 5.0f);
        // Seven days of milligrams or the suggested schedule, and always a strength to work with.
        if ((!seed.suggested() && seed.milligrams.size() != 7) || !(seed.pillStrength > 0))
            __builtin_trap();
    }

    AddressLinesOf(ParseAddressAnswer(lines.value(0)));
    ParsePhoneAnswer(lines.value(0));
    ParseHctAnswer(lines.value(0));
    ParsePercentInGoalAnswer(lines.value(0));
    ParseShowRateAnswer(lines.value(0));
    ParseClinicPercentInGoalAnswer(lines);
    LostToFollowUpLines(lines);
    // The load's chart: one bar a day in date order, never a negative one, at most a year of them.
    const QList<TClinicLoadDay> loadDays = ClinicLoadDays(lines);
    if (loadDays.size() > 366)
        __builtin_trap();
    for (qsizetype i = 0; i < loadDays.size(); ++i)
        if (loadDays[i].patients < 0 || (i > 0 && loadDays[i].date != loadDays[i - 1].date.addDays(1)))
            __builtin_trap();
    const QList<TInrReading> inrs = ParseInrAnswer(lines), outside = ParseOutsideInrAnswer(lines);
    if (inrs.size() != lines.size() || outside.size() != lines.size())
        __builtin_trap();
    InrAxisMaximum(outside);
    for (const TInrValue &value : InrValuesOf(inrs))
        if (value.value < 0)
            __builtin_trap();

    // The chart as the Demographics page fills it, and the banner's look at each INR and date.
    TInrChartPoints points;
    points.AddReadings(inrs);
    points.AddReadings(outside);
    for (const TInrReading &reading : inrs) {
        LastInrStanding(reading.reported, reading.date);
        InrDate(reading.date);
    }
    // In day order, and no point below 0; each one a moment the chart can draw.
    TChartMoments moments(QTimeZone::utc());
    for (qsizetype i = 0; i < points.Points().size(); ++i) {
        if (points.Points()[i].inr < 0 || (i > 0 && points.Points()[i - 1].day > points.Points()[i].day))
            __builtin_trap();
        moments.MSecsOf(points.Points()[i].day);
    }
    // Each note and each of its text lines is a line of the answer, and every note names itself.
    qsizetype noteLinesRead = 0;
    for (const TUnfiledNote &note : UnfiledNotesFromLines(lines)) {
        noteLinesRead += 1 + note.lines.size();
        if (note.NoteIEN.isEmpty())
            __builtin_trap();
    }
    if (noteLinesRead > lines.size())
        __builtin_trap();
    // A clinic's protocol: no more bands than lines, and advice from it for INRs on either side
    // of the goal, whatever its edges say.
    if (const auto protocol = DoseProtocolFromLines(lines)) {
        if (protocol->bands.size() > lines.size())
            __builtin_trap();
        for (const char *inr : {"0.5", "2.5", "9.99"})
            AdviseDose(*protocol, {QString::fromLatin1(inr), QStringLiteral("2.0-3.0"), QStringList(7, "5"),
                                   QStringLiteral("5"), false, QDate(2027, 1, 4), QString()});
    }
    TimeInTherapeuticRange(InrValuesOf(inrs + outside), {2.0, 3.0});
    for (const tSeriesValues &record : points.SeriesValues)
        if (record.SeriesIndex < 0 || record.SeriesIndex >= points.Points().size())
            __builtin_trap();
    return 0;
}
