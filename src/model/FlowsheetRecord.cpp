#include "FlowsheetRecord.h"

#include "QXFn.h"
#include "WorkstationFormats.h"

#include <algorithm>

QString TFlowEntry::piece(int n) const {
    return Piece(header, u'^', n);
}

QString TFlowEntry::inrDate() const {
    return Piece(piece(1), u'|', 2);
}

QString TFlowEntry::labLocation() const {
    return Piece(piece(4), u'|', 1);
}

QString TFlowEntry::labPhone() const {
    return Piece(piece(4), u'|', 2);
}

QString TFlowEntry::labFax() const {
    return Piece(piece(4), u'|', 3);
}

QStringList TFlowEntry::dailyDoses() const {
    QStringList doses;
    for (int day = 1; day <= 7; ++day)
        doses << Piece(piece(7), u'|', day);
    return doses;
}

QString TFlowEntry::hctValue() const {
    return Piece(hct(), u'|', 1);
}

QStringList TFlowEntry::gridCells() const {
    return {inrDate(), inr(), patientNotice(), weeklyDose(),
            complications.isEmpty() ? QString() : QStringLiteral(" *")};
}

const TFlowEntry *TFlowsheetRecord::latest() const {
    return LatestEntryIndex >= 0 && LatestEntryIndex < entries.size() ? &entries[LatestEntryIndex] : nullptr;
}

const TFlowEntry *TFlowsheetRecord::last() const {
    return entries.isEmpty() ? nullptr : &entries.last();
}

namespace {

int countOf(const QString &text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

TFlowsheetRecord ParseFlowsheet(const QStringList &lines) {
    TFlowsheetRecord record;
    record.lineCount = int(lines.size());
    qsizetype cursor = 0;
    while (cursor < lines.size()) {
        TFlowEntry entry;
        entry.header = lines[cursor];
        const QString counts = Piece(entry.piece(1), u'|', 1);
        // A count larger than the lines that follow takes what is there, so a lying header can
        // neither read past the end nor push the cursor beyond it.
        const qsizetype following = lines.size() - cursor - 1;
        const qsizetype comments = std::min<qsizetype>(countOf(Piece(counts, u',', 1)), following);
        const qsizetype complications =
            std::min<qsizetype>(countOf(Piece(counts, u',', 2)), following - comments);
        bool ok = false;
        const int number = entry.piece(2).toInt(&ok);
        if (ok && number > record.LatestEntryNumber) {
            record.LatestEntryNumber = number;
            record.LatestEntryIndex = int(record.entries.size());
        }
        entry.comments =
            comments == 0 ? QStringList{QStringLiteral("none")} : lines.mid(cursor + 1, comments);
        entry.complications = lines.mid(cursor + 1 + comments, complications);
        cursor += 1 + comments + complications;
        record.entries << entry;
    }
    return record;
}

bool IsClinicLab(const QString &location) {
    return location == QLatin1String("QZMC") || location == QLatin1String("PQZMC");
}

bool NamesOutsideLab(const QString &location) {
    return !location.isEmpty() && location != QLatin1String("QZMC");
}

QString RecentOutsideEntries(const TFlowsheetRecord &record, const QDateTime &now) {
    QString list = QStringLiteral("^");
    for (const TFlowEntry &entry : record.entries) {
        if (entry.inr().isEmpty() || IsClinicLab(entry.labLocation()))
            continue;
        const auto date = WorkstationFormats::parseShortDate(entry.inrDate());
        if (!date)
            continue;
        const double months = QDateTime(*date, QTime(0, 0)).daysTo(now) / 30.4375;
        if (months < 6)
            list += u'^' + entry.inr() + u'^' + entry.inrDate();
    }
    return list;
}
