/*
 * Turns the subscripted list of a visit filing into one filled visit, or into a sentence saying
 * why the list is refused. The values are first gathered by subscript, then read in a fixed order:
 * patient, entry line, save mode, draw-day line, complication and two counted runs of lines. Each
 * reader fills its part of the one visit passed along and returns a problem text, or nothing when
 * it succeeded. The first problem ends the reading, so a half-filled visit is not handed back. The
 * next draw comes last, because it is taken from the comments already stored in the visit.
 */
#include "VisitFilingList.h"

#include "PatientProcedures.h"

#include "WorkstationFormats.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Pieces count from 1, while section() counts from 0. A piece past the end is empty rather than an
// error: of "a^b", piece 2 is "b" and piece 3 is "".
QString piece(const QString &text, QChar delimiter, int n) {
    return text.section(delimiter, n - 1, n - 1);
}

// None for a negative number and for text toInt cannot read, which includes empty text, so a
// missing count is not mistaken for 0.
std::optional<int> count(const QString &text) {
    bool numeric = false;
    const int value = text.trimmed().toInt(&numeric);
    return numeric && value >= 0 ? std::optional(value) : std::nullopt;
}

// A line with a line break in it would throw the flowsheet's line counts out when it is read
// back, so it is kept as the lines it holds.
QStringList brokenAtLineBreaks(const QStringList &lines) {
    // The two-character break has to stand first in the pattern. Otherwise "\r\n" would split
    // twice and leave an empty line between the two parts.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList out;
    for (const QString &line : lines)
        out << line.split(lineBreak);
    return out;
}

// The time as the profile's next draw carries it: "9:30 AM", or "14:30".
std::optional<QTime> drawTime(const QString &text) {
    // "14:30" has no AM or PM, so it fails the first format and is read by the second.
    for (const char *format : {"h:mm AP", "H:mm"})
        if (const QTime at = QTime::fromString(text.trimmed(), QString::fromLatin1(format)); at.isValid())
            return at;
    return std::nullopt;
}

// "Next draw: 01/29/27@9:30 AM -JS", or "Missed Appt; return: 01/29/27" when a callback line
// follows. The status line is the last of the comments, but may take up to three of them.
void readNextDraw(VisitFilingList &visit) {
    const QStringList &comments = visit.entry.comments;
    // With five comments this looks at indexes 4, 3 and 2. With none it starts at -1 and does
    // nothing.
    for (qsizetype i = comments.size() - 1; i >= 0 && i >= comments.size() - 3; --i) {
        QString line = comments[i];
        bool named = false;
        for (const QString &prefix : {QStringLiteral("Next draw: "), QStringLiteral("Missed Appt; return: ")})
            if (line.startsWith(prefix)) {
                line = line.mid(prefix.size());
                named = true;
            }
        if (!named)
            continue;
        // The signature has to go before the time is read: "9:30 AM -JS" matches neither time
        // format, "9:30 AM" does.
        if (const qsizetype signature = line.lastIndexOf(QStringLiteral(" -")); signature >= 0)
            line.truncate(signature);
        // Without an "@" the whole line is taken as the date. A time is read only once the date
        // has parsed, so nextDrawTime is not set without nextDraw.
        visit.nextDraw = WorkstationFormats::parseShortDate(line.section(u'@', 0, 0));
        if (visit.nextDraw && line.contains(u'@'))
            visit.nextDrawTime = drawTime(line.section(u'@', 1));
        // The matching line nearest the end decides, even when its date could not be read; earlier
        // comments are not tried after it.
        return;
    }
}

// Returns the problem, or nothing when the line is good. On a problem the entry may already be
// partly filled, so the caller must drop it.
std::optional<QString> readEntryLine(const QString &line, FlowsheetEntry &e) {
    // Thirteen pieces have twelve carets between them. Pieces beyond the thirteenth are let
    // through and not read.
    if (line.count(u'^') < 12)
        return QStringLiteral("The entry line has %1 pieces, not 13.").arg(line.count(u'^') + 1);
    const auto date = WorkstationFormats::parseShortDate(piece(line, u'^', 1));
    if (!date)
        return QStringLiteral("The entry's INR date %1 is not a date.").arg(piece(line, u'^', 1));
    e.inrDate = *date;
    e.inr = piece(line, u'^', 3).trimmed();
    const QString lab = piece(line, u'^', 4);
    if (lab.trimmed().isEmpty())
        return QStringLiteral("The entry names no lab.");
    // The lab piece is location|phone|fax. A lab sent without bars is a location alone, with phone
    // and fax left empty.
    e.labLocation = piece(lab, u'|', 1);
    e.labPhone = piece(lab, u'|', 2);
    e.labFax = piece(lab, u'|', 3);
    e.pillStrength = piece(line, u'^', 5);
    e.weeklyDose = piece(line, u'^', 6);
    e.dailyDoses = piece(line, u'^', 7);
    // Seven days have six bars between them. Only the bars are counted, so a day without a dose
    // may be left empty.
    if (e.dailyDoses.count(u'|') != 6)
        return QStringLiteral("The daily doses are not seven days.");
    e.patientNotice = piece(line, u'^', 8);
    e.encounterDateTime = piece(line, u'^', 9);
    // Pieces 2 and 10 are passed over; nothing is taken from them.
    e.indication = piece(line, u'^', 11);
    e.inrGoal = piece(line, u'^', 12);
    const auto show = count(piece(line, u'^', 13));
    if (!show || *show > 3)
        return QStringLiteral("The show code %1 is not 0, 1, 2 or 3.").arg(piece(line, u'^', 13));
    e.showCode = *show;
    return std::nullopt;
}

// No-draw days ^ clinic ^ ^ HCT|date|lab.
std::optional<QString> readDrawDayClinicHct(const QString &line, VisitFilingList &visit) {
    // An empty piece passes and means no such days; "135" passes, "6" is refused.
    visit.noDrawDays = piece(line, u'^', 1);
    if (!QRegularExpression(QStringLiteral("^[1-5]*$")).match(visit.noDrawDays).hasMatch())
        return QStringLiteral("The no-draw days %1 are not weekdays 1 to 5.").arg(visit.noDrawDays);
    const auto clinic = PatientCalls::patientIen(piece(line, u'^', 2));
    if (!clinic)
        return QStringLiteral("The entry names no clinic.");
    visit.filing.clinicIen = *clinic;
    // The blood count is optional, so an empty piece ends the line successfully. Once one is
    // given, its date must parse.
    const QString hct = piece(line, u'^', 4);
    if (hct.isEmpty())
        return std::nullopt;
    visit.entry.hctValue = piece(hct, u'|', 1);
    visit.entry.hctDate = WorkstationFormats::parseShortDate(piece(hct, u'|', 2));
    if (!visit.entry.hctDate)
        return QStringLiteral("The HCT date %1 is not a date.").arg(piece(hct, u'|', 2));
    visit.entry.hctLocation = piece(hct, u'|', 3);
    return std::nullopt;
}

// Empty, or code|date ^ one piece per complication line.
std::optional<QString> readComplication(const QString &value, VisitFilingList &visit) {
    if (value.isEmpty())
        return std::nullopt;
    const QString head = piece(value, u'^', 1);
    const auto code = count(piece(head, u'|', 1));
    // count() accepts 0, but a complication that is present needs a code above it, so 0 is refused
    // here.
    if (!code || *code == 0)
        return QStringLiteral("The complication code %1 is not a number above 0.").arg(piece(head, u'|', 1));
    visit.filing.complicationCode = *code;
    visit.filing.complicationDate = WorkstationFormats::parseShortDate(piece(head, u'|', 2));
    if (!visit.filing.complicationDate)
        return QStringLiteral("The complication date %1 is not a date.").arg(piece(head, u'|', 2));
    // Everything after the first caret, with empty pieces dropped: "3|01/29/27^first^^second"
    // gives the two lines "first" and "second".
    visit.entry.complications = value.section(u'^', 1).split(u'^', Qt::SkipEmptyParts);
    return std::nullopt;
}

} // namespace

VisitFilingRead readVisitFiling(const QList<RpcEntry> &entries) {
    QHash<QString, QString> values;
    for (const RpcEntry &e : entries)
        if (values.contains(e.subscript))
            return {std::nullopt, QStringLiteral("Subscript %1 is sent twice.").arg(e.subscript)};
        else
            values.insert(e.subscript, e.value);
    // An absent subscript reads as empty text, the same as an empty value, so presence has to be
    // settled by the checks below.
    const auto at = [&values](int subscript) { return values.value(QString::number(subscript)); };
    // Duplicates are already refused, so finding 0 to n-1 among n values proves there is no other
    // subscript. A list with "01" in place of "1" fails here.
    for (int i = 0; i < int(values.size()); ++i)
        if (!values.contains(QString::number(i)))
            return {std::nullopt, QStringLiteral("The list has no subscript %1.").arg(i)};
    // Seven is the least that can hold subscripts 0 to 4 and the two counts, both of which may be
    // 0.
    if (values.size() < 7)
        return {std::nullopt, QStringLiteral("The list is too short for a flowsheet entry.")};

    VisitFilingList visit;
    const auto patient = PatientCalls::patientIen(at(0));
    if (!patient)
        return {std::nullopt, QStringLiteral("The entry names no patient.")};
    visit.patientIen = *patient;
    visit.entry.patientIen = *patient;
    if (const auto problem = readEntryLine(at(1), visit.entry))
        return {std::nullopt, *problem};
    if (at(2) != QLatin1String("SAVE") && at(2) != QLatin1String("TEMPSAVE"))
        return {std::nullopt, QStringLiteral("The save mode %1 is not SAVE or TEMPSAVE.").arg(at(2))};
    visit.tempSave = at(2) == QLatin1String("TEMPSAVE");
    visit.entry.inProgress = visit.tempSave;
    if (const auto problem = readDrawDayClinicHct(at(3), visit))
        return {std::nullopt, *problem};
    if (const auto problem = readComplication(at(4), visit))
        return {std::nullopt, *problem};

    // Two counted runs of lines: the comments from subscript 5 on, then the instructions. A count
    // must be followed by that many lines, and the instructions' run must end the list.
    int next = 5;
    // Both calls share next, which moves only on success. With a count of 2 at subscript 5, the
    // lines are 6 and 7 and next becomes 8, where the instruction count stands.
    const auto countedLines = [&]() -> std::optional<QStringList> {
        const auto n = next < int(values.size()) ? count(at(next)) : std::nullopt;
        if (!n || next + 1 + *n > int(values.size()))
            return std::nullopt;
        QStringList lines;
        for (int i = 1; i <= *n; ++i)
            lines << at(next + i);
        next += 1 + *n;
        return lines;
    };
    const auto comments = countedLines();
    if (!comments)
        return {std::nullopt,
                QStringLiteral("The comment count %1 does not match the lines sent.").arg(at(5))};
    // The count is of lines as sent, so they are split only after it has been checked.
    visit.entry.comments = brokenAtLineBreaks(*comments);
    // Kept for the message below, since a successful countedLines() moves next past it.
    const QString instructionCount = at(next);
    const auto instructions = countedLines();
    // The second condition refuses values left over after the last instruction.
    if (!instructions || next != int(values.size()))
        return {
            std::nullopt,
            QStringLiteral("The instruction count %1 does not match the lines sent.").arg(instructionCount)};
    visit.filing.instructions = brokenAtLineBreaks(*instructions);
    // Needs the comments already split, as the status line may have arrived inside a longer one.
    if (!visit.tempSave)
        readNextDraw(visit);
    return {visit, {}};
}
