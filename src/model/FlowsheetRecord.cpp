/*
 * Parses the flowsheet's lines into entries and reads single fields out of an entry's header on
 * demand. ParseFlowsheet walks the lines once: a header, then as many comment and complication
 * lines as the header's first piece announces. Headers stay unsplit; the small helpers return
 * views into them, which must not outlive the entry, and the public methods copy a view into a
 * QString. RecentOutsideEntries works on the views directly.
 */
#include "FlowsheetRecord.h"

#include "QXFn.h"
#include "WorkstationFormats.h"

#include <algorithm>
#include <utility>

QString TFlowEntry::piece(int n) const {
    return Piece(header, u'^', n);
}

namespace {

// Part `part` of piece n of the header, whose pieces have parts separated by "|".
QStringView partOf(QStringView header, int n, int part) {
    return PieceView(PieceView(header, u'^', n), u'|', part);
}

QStringView inrDateOf(const TFlowEntry &entry) {
    return partOf(entry.header, 1, 2);
}

QStringView inrOf(const TFlowEntry &entry) {
    return PieceView(entry.header, u'^', 3);
}

QStringView labLocationOf(const TFlowEntry &entry) {
    return partOf(entry.header, 4, 1);
}

// Text that is no number, overflows int or is negative counts as 0, so a damaged count claims no
// lines.
int countOf(QStringView text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

QString TFlowEntry::inrDate() const {
    return inrDateOf(*this).toString();
}

QString TFlowEntry::inr() const {
    return inrOf(*this).toString();
}

QString TFlowEntry::labLocation() const {
    return labLocationOf(*this).toString();
}

QString TFlowEntry::labPhone() const {
    return partOf(header, 4, 2).toString();
}

QString TFlowEntry::labFax() const {
    return partOf(header, 4, 3).toString();
}

QStringList TFlowEntry::dailyDoses() const {
    const QStringView doses = PieceView(header, u'^', 7);
    QStringList milligrams;
    milligrams.reserve(7);
    for (int day = 1; day <= 7; ++day)
        milligrams << PieceView(doses, u'|', day).toString();
    return milligrams;
}

QString TFlowEntry::hctValue() const {
    return partOf(header, 14, 1).toString();
}

QStringList TFlowEntry::gridCells() const {
    return {inrDate(), inr(), patientNotice(), weeklyDose(),
            complications.isEmpty() ? QString() : QStringLiteral(" *")};
}

// Goes by the highest entry number, while last() goes by position. The pointer is into entries, so
// it must not be kept across a change to the list.
const TFlowEntry *TFlowsheetRecord::latest() const {
    return LatestEntryIndex >= 0 && LatestEntryIndex < entries.size() ? &entries[LatestEntryIndex] : nullptr;
}

const TFlowEntry *TFlowsheetRecord::last() const {
    return entries.isEmpty() ? nullptr : &entries.last();
}

TFlowsheetRecord ParseFlowsheet(const QStringList &lines) {
    // Shared by every entry without comments rather than made again for each.
    static const QStringList noComments{QStringLiteral("none")};
    TFlowsheetRecord record;
    record.lineCount = int(lines.size());
    record.entries.reserve(lines.size()); // at most one entry a line
    qsizetype cursor = 0;
    while (cursor < lines.size()) {
        TFlowEntry entry;
        entry.header = lines[cursor];
        const QStringView counts = PieceView(PieceView(entry.header, u'^', 1), u'|', 1);
        // A count larger than the lines that follow takes what is there, so a lying header can
        // neither read past the end nor push the cursor beyond it.
        const qsizetype following = lines.size() - cursor - 1;
        // Comments are served first: a header announcing "5,2" with 4 lines after it takes 4
        // comments and no complications.
        const qsizetype comments = std::min<qsizetype>(countOf(PieceView(counts, u',', 1)), following);
        const qsizetype complications =
            std::min<qsizetype>(countOf(PieceView(counts, u',', 2)), following - comments);
        bool ok = false;
        const int number = PieceView(entry.header, u'^', 2).toInt(&ok);
        // The strict comparison keeps the first of two entries with the same number. The index is
        // the place this entry will take, so it must be read before the append below.
        if (ok && number > record.LatestEntryNumber) {
            record.LatestEntryNumber = number;
            record.LatestEntryIndex = int(record.entries.size());
        }
        entry.comments = comments == 0 ? noComments : lines.mid(cursor + 1, comments);
        entry.complications = lines.mid(cursor + 1 + comments, complications);
        // The header itself is always consumed, so the loop ends; counts of "2,1" move on by 4
        // lines.
        cursor += 1 + comments + complications;
        record.entries << std::move(entry);
    }
    return record;
}

bool IsClinicLab(QStringView location) {
    return location == QLatin1String("QZMC") || location == QLatin1String("PQZMC");
}

// Not the opposite of IsClinicLab: an empty location is false for both, and "PQZMC" is true for
// both.
bool NamesOutsideLab(const QString &location) {
    return !location.isEmpty() && location != QLatin1String("QZMC");
}

QString RecentOutsideEntries(const TFlowsheetRecord &record, const QDateTime &now) {
    QString list = QStringLiteral("^");
    for (const TFlowEntry &entry : record.entries) {
        const QStringView inr = inrOf(entry);
        if (inr.isEmpty() || IsClinicLab(labLocationOf(entry)))
            continue;
        const QStringView inrDate = inrDateOf(entry);
        const auto date = WorkstationFormats::parseShortDate(inrDate);
        if (!date)
            continue;
        // Calendar days, as the midnights between the two: no time zone to look up per entry.
        const double months = double(date->daysTo(now.date())) / 30.4375;
        // 182 days give 5.98 and are listed, 183 give 6.01 and are not; a date after today is
        // negative and is listed. Each hit adds a caret before its INR and its date, so one hit
        // reads "^^2.5^date", and no hits leave "^" alone.
        if (months < 6) {
            list += u'^';
            list += inr;
            list += u'^';
            list += inrDate;
        }
    }
    return list;
}
