/*
 * Converts a dosing protocol between its text table and a DoseProtocolRecord. parse() goes through
 * the lines and gives each band row to rowOf(), which checks that row alone; coverageError() then
 * checks the rows against each other, and the first error ends the reading. A record's band keeps
 * just its upper edge, so print() takes each lower edge from the band before, which works because
 * coverageError() has made neighbours meet. Edge offsets are whole hundredths of an INR, so that
 * edges compare exactly.
 */
#include "DoseProtocolTable.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {

// Limits in percent, doses and days. The error texts in rowOf() spell the same numbers out, so a
// change here needs one there.
constexpr int MostChange = 50;
constexpr int MostOmitted = 7;
constexpr int LongestRecheck = 84;
// Goals run from 1.0 to 5.0, so the high end lies 0.01 to 4.00 above the low one.
constexpr int WidestGoal = 400;

// Three groups: the letter, the sign and the number, the last two present together or not at all.
// sidesOf() and edgeOf() count on there being three.
const QString edgePattern = QStringLiteral(R"(([LH])(?:\s*([+-])\s*(\d{1,3}(?:\.\d{1,2})?))?)");

// inclusive says whether an INR equal to the edge belongs to this band. The edge's own third field
// stays false here; rowOf() sets it when it fills upTo.
struct Side {
    DoseBandEdge edge;
    bool inclusive = false;
};

// A band row as written. An empty from or to means open on that side; the lower side is kept for
// coverageError() and does not go into the record.
struct Row {
    int line = 0;
    std::optional<Side> from, to;
    DoseProtocolBand band;
};

// Writes an offset in hundredths as the shortest decimal: L with -50 gives "L-0.5", H with 105
// gives "H+1.05", H with 200 gives "H+2".
QString edgeText(const DoseBandEdge &edge) {
    QString text(edge.end);
    if (edge.offset == 0)
        return text;
    const int size = std::abs(edge.offset);
    QString number = QString::number(size / 100);
    if (size % 100 != 0) {
        // Padded to two digits, so that 105 gives ".05" and not ".5". The loop stops before the
        // point because the remainder is not zero.
        number += u'.' + QStringLiteral("%1").arg(size % 100, 2, 10, QLatin1Char('0'));
        while (number.endsWith(u'0'))
            number.chop(1);
    }
    return text + (edge.offset < 0 ? u'-' : u'+') + number;
}

// first is the group number of the edge's letter; its sign and number are the next two groups. A
// bare letter has an empty sign and keeps the offset 0.
DoseBandEdge edgeOf(const QRegularExpressionMatch &match, int first) {
    DoseBandEdge edge{match.captured(first).at(0), 0, false};
    if (!match.captured(first + 1).isEmpty()) {
        const QStringList parts = match.captured(first + 2).split(u'.');
        const int whole = parts.value(0).toInt();
        // Padding on the right makes "5" into 50 hundredths while "05" stays 5, so "L-0.5" gives
        // -50; with no decimals it is "00".
        const QString decimals = parts.value(1).leftJustified(2, u'0');
        edge.offset = (whole * 100 + decimals.toInt()) * (match.captured(first + 1) == u"-" ? -1 : 1);
    }
    return edge;
}

// The band's sides from "INR < E", "INR >= E", "E <= INR < E" and the like.
std::optional<std::pair<std::optional<Side>, std::optional<Side>>> sidesOf(const QString &text) {
    // The operator is group 1 and the edge groups 2 to 4, here and in the next pattern.
    static const QRegularExpression below(QStringLiteral("^INR\\s*(<=?)\\s*%1$").arg(edgePattern));
    static const QRegularExpression above(QStringLiteral("^INR\\s*(>=?)\\s*%1$").arg(edgePattern));
    // Groups 1 to 3 are the low edge, 4 and 5 the operators, 6 to 8 the high edge. A further group
    // in edgePattern would shift these numbers.
    static const QRegularExpression between(
        QStringLiteral("^%1\\s*(<=?)\\s*INR\\s*(<=?)\\s*%1$").arg(edgePattern));
    if (const auto m = below.match(text); m.hasMatch())
        return std::pair{std::optional<Side>(),
                         std::optional<Side>(Side{edgeOf(m, 2), m.captured(1) == u"<="})};
    if (const auto m = above.match(text); m.hasMatch())
        return std::pair{std::optional<Side>(Side{edgeOf(m, 2), m.captured(1) == u">="}),
                         std::optional<Side>()};
    // Each operator belongs to the edge beside it: "L-0.5 <= INR < L" gives a low side of L-50
    // that is inclusive and a high side of L that is not.
    if (const auto m = between.match(text); m.hasMatch())
        return std::pair{std::optional<Side>(Side{edgeOf(m, 1), m.captured(4) == u"<="}),
                         std::optional<Side>(Side{edgeOf(m, 6), m.captured(5) == u"<="})};
    return std::nullopt;
}

// Gives the number only when the text has the wanted form and lies from least to most; a bad form
// and a bad range look the same to the caller. "+10%" is read as 10, and a minus sign is left for
// toInt().
std::optional<int> wholeNumberIn(const QString &text, const QRegularExpression &form, int least, int most) {
    if (!form.match(text).hasMatch())
        return std::nullopt;
    QString digits = text;
    digits.remove(u'%').remove(u'+');
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok && value >= least && value <= most ? std::optional<int>(value) : std::nullopt;
}

// Whether the edge `next` lies above `edge` for every goal the clinic can set.
bool risesForEveryGoal(const DoseBandEdge &edge, const DoseBandEdge &next) {
    // With the same end the goal cancels out, and the offsets alone decide.
    if (edge.end == next.end)
        return next.offset > edge.offset;
    // From L up to H the narrowest goal is the hard case: L+0.5 to H+0.4 fails, because with H
    // 0.01 above L the second edge is only L+0.41.
    if (edge.end == u'L')
        return next.offset >= edge.offset; // H - L is at least 0.01
    // From H up to L the widest goal is the hard case: with H at L+4.00, an edge of L+4 only
    // equals H and is refused, while L+4.01 passes.
    return next.offset - edge.offset > WidestGoal;
}

QString lineError(int line, const QString &text) {
    return QStringLiteral("line %1: %2").arg(line).arg(text);
}

std::optional<Row> rowOf(int line, const QString &text, QString &error) {
    const QStringList cells = text.split(u'|');
    // The advice cannot hold a "|" itself, since that would make a sixth cell.
    if (cells.size() != 5) {
        error =
            lineError(line, QStringLiteral("a band row has five columns: band | change | omit | recheck | "
                                           "advice"));
        return std::nullopt;
    }
    Row row;
    row.line = line;
    const auto sides = sidesOf(cells[0].trimmed());
    if (!sides) {
        error = lineError(line,
                          QStringLiteral("\"%1\" is no band: write INR < E, E <= INR < E or INR > E (with <= "
                                         "or >= as needed), E being L or H, plus or minus up to two decimals")
                              .arg(cells[0].trimmed()));
        return std::nullopt;
    }
    row.from = sides->first;
    row.to = sides->second;
    // The record's edge carries the inclusive flag, which bandText() needs for this band's end and
    // for the next one's start. A band open above leaves upTo unset.
    if (row.to)
        row.band.upTo = DoseBandEdge{row.to->edge.end, row.to->edge.offset, row.to->inclusive};
    static const QRegularExpression percent(QStringLiteral("^[+-]?\\d{1,3}%?$"));
    static const QRegularExpression count(QStringLiteral("^\\d{1,3}$"));
    const QString change = cells[1].trimmed(), omit = cells[2].trimmed(), recheck = cells[3].trimmed();
    const auto changePercent = wholeNumberIn(change, percent, -MostChange, MostChange);
    const auto omitDoses = wholeNumberIn(omit, count, 0, MostOmitted);
    const auto recheckDays = wholeNumberIn(recheck, count, 1, LongestRecheck);
    row.band.advice = cells[4].trimmed();
    // The columns are tested from left to right and the first bad one gives the message. A recheck
    // of "-" also reads as no number, but is let through as the usual interval.
    if (!changePercent)
        error = lineError(
            line,
            QStringLiteral("the change must be a whole percent from -50% to +50%, not \"%1\"").arg(change));
    else if (!omitDoses)
        error = lineError(
            line,
            QStringLiteral("the doses to omit must be a whole number from 0 to 7, not \"%1\"").arg(omit));
    else if (!recheckDays && recheck != u"-")
        error =
            lineError(line, QStringLiteral("the recheck must be 1 to 84 days, or - for the clinic's usual "
                                           "interval, not \"%1\"")
                                .arg(recheck));
    else if (row.band.advice.isEmpty())
        error = lineError(line, QStringLiteral("the band has no advice"));
    // An empty error stands for success here, so the caller must pass one in empty; parse() makes
    // a new one for each row.
    if (!error.isEmpty())
        return std::nullopt;
    row.band.changePercent = *changePercent;
    row.band.omitDoses = *omitDoses;
    row.band.recheckDays = recheckDays;
    return row;
}

// Every INR falls in exactly one band: each band starts where the one before ends, only the
// first is open below and only the last above, and each lies above the one before for every goal.
QString coverageError(const QList<Row> &rows) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        const bool first = i == 0, last = i + 1 == rows.size();
        if (first && row.from)
            return lineError(row.line,
                             QStringLiteral("INRs below %1 fall in no band: the first band is written "
                                            "INR < E or INR <= E")
                                 .arg(edgeText(row.from->edge)));
        if (!first && !row.from)
            return lineError(row.line,
                             QStringLiteral("only the first band may be open below; this one takes INRs "
                                            "of the bands before it too"));
        if (last && row.to)
            return lineError(row.line,
                             QStringLiteral("INRs above %1 fall in no band: the last band is written "
                                            "INR > E or INR >= E")
                                 .arg(edgeText(row.to->edge)));
        if (!last && !row.to)
            return lineError(row.line,
                             QStringLiteral("only the last band may be open above; this one takes INRs "
                                            "of the bands after it too"));
        if (first)
            continue;
        // Both sides are set: the row before was not the last, so it passed the open-above test in
        // its own turn, and this row has just passed the open-below one.
        const Side &before = *rows[i - 1].to;
        const Side &from = *row.from;
        // Both edges come from edgeOf(), which leaves their third field false, so the letter and
        // offset decide; which band holds the edge is tested next.
        if (!(before.edge == from.edge))
            return lineError(row.line,
                             QStringLiteral("this band starts at %1 but the band before ends at %2: the "
                                            "INRs between fall in no band or in two")
                                 .arg(edgeText(from.edge), edgeText(before.edge)));
        // Exactly one neighbour must hold the shared edge. "INR <= L" followed by "L <= INR < H"
        // would count L twice, and "INR < L" followed by "INR > L" not at all.
        if (before.inclusive && from.inclusive)
            return lineError(row.line, QStringLiteral("an INR of %1 falls in this band and the one before")
                                           .arg(edgeText(from.edge)));
        if (!before.inclusive && !from.inclusive)
            return lineError(row.line,
                             QStringLiteral("an INR of %1 falls in no band").arg(edgeText(from.edge)));
        // Only a band with both sides can be upside down. As neighbours share their edges, testing
        // each such band puts the whole list in rising order.
        if (row.to && !risesForEveryGoal(from.edge, row.to->edge))
            return lineError(row.line,
                             QStringLiteral("%1 does not lie above %2 for every goal from 1.0 to 5.0, so "
                                            "the bands would overlap")
                                 .arg(edgeText(row.to->edge), edgeText(from.edge)));
    }
    return {};
}

// Only the plus sign is added, as QString::number() writes the minus itself: 10 gives "+10%", -5
// gives "-5%" and 0 gives "0%".
QString changeText(int percent) {
    return (percent > 0 ? QStringLiteral("+") : QString()) + QString::number(percent) + u'%';
}

// from is the upper edge of the band before and is empty for the first band, which must then have
// a to, as it is read without a test.
QString bandText(const std::optional<DoseBandEdge> &from, const std::optional<DoseBandEdge> &to) {
    if (!from)
        return QStringLiteral("INR ") + (to->inclusive ? QStringLiteral("<= ") : QStringLiteral("< ")) +
               edgeText(*to);
    // The band before holds its edge when inclusive, so this one starts just above it.
    const QString start =
        edgeText(*from) + (from->inclusive ? QStringLiteral(" < INR") : QStringLiteral(" <= INR"));
    if (!to)
        return QStringLiteral("INR ") + (from->inclusive ? QStringLiteral("> ") : QStringLiteral(">= ")) +
               edgeText(*from);
    return start + (to->inclusive ? QStringLiteral(" <= ") : QStringLiteral(" < ")) + edgeText(*to);
}

} // namespace

DoseProtocolTable::Parsed DoseProtocolTable::parse(const QString &text) {
    Parsed parsed;
    DoseProtocolRecord protocol;
    bool named = false, reviewed = false;
    QList<Row> rows;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Counted from 1 with empty lines and comments included, so that messages match the line
        // numbers in an editor.
        const int number = int(i + 1);
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Tested before the "|" case, so a protocol name may hold a bar. A second such line
        // replaces the name.
        if (line.startsWith(QLatin1String("Protocol:"))) {
            protocol.name = line.mid(9).trimmed();
            named = !protocol.name.isEmpty();
            if (!named)
                return {std::nullopt, lineError(number, QStringLiteral("the protocol has no name"))};
        } else if (line.startsWith(QLatin1String("Reviewed:"))) {
            static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
            const QString value = line.mid(9).trimmed();
            protocol.reviewed = QDate::fromString(value, Qt::ISODate);
            // The pattern fixes the written form, and isValid() turns down days that do not exist,
            // such as 2023-02-30.
            reviewed = day.match(value).hasMatch() && protocol.reviewed.isValid();
            if (!reviewed)
                return {std::nullopt,
                        lineError(
                            number,
                            QStringLiteral("the review date is written YYYY-MM-DD, not \"%1\"").arg(value))};
        } else if (line.contains(u'|')) {
            // The heading is known by its first cell in upper or lower case, wherever it stands,
            // so what print() writes can be read back.
            if (line.section(u'|', 0, 0).trimmed().compare(QLatin1String("Band"), Qt::CaseInsensitive) == 0)
                continue; // the heading
            QString error;
            const auto row = rowOf(number, line, error);
            if (!row)
                return {std::nullopt, error};
            rows << *row;
        } else {
            return {std::nullopt, lineError(number, QStringLiteral("expected \"Protocol: NAME\", \"Reviewed: "
                                                                   "YYYY-MM-DD\" or a band row"))};
        }
    }
    if (!named)
        return {std::nullopt, QStringLiteral("the file names no protocol (\"Protocol: NAME\")")};
    if (!reviewed)
        return {std::nullopt, QStringLiteral("the file gives no review date (\"Reviewed: YYYY-MM-DD\")")};
    // No band form is open on both sides, so one row could never cover every INR.
    if (rows.size() < 2)
        return {std::nullopt,
                QStringLiteral("a protocol has two bands at least; the file has %1").arg(rows.size())};
    if (const QString error = coverageError(rows); !error.isEmpty())
        return {std::nullopt, error};
    for (const Row &row : rows)
        protocol.bands << row.band;
    parsed.protocol = protocol;
    return parsed;
}

QString DoseProtocolTable::print(const DoseProtocolRecord &protocol) {
    QList<QStringList> rows{{QStringLiteral("Band"), QStringLiteral("Change"), QStringLiteral("Omit"),
                             QStringLiteral("Recheck"), QStringLiteral("Advice")}};
    std::optional<DoseBandEdge> from;
    for (const DoseProtocolBand &band : protocol.bands) {
        rows << QStringList{
            bandText(from, band.upTo), changeText(band.changePercent), QString::number(band.omitDoses),
            band.recheckDays ? QString::number(*band.recheckDays) : QStringLiteral("-"), band.advice};
        // Remembered as the start of the next band, whose text shows the opposite inclusiveness.
        from = band.upTo;
    }
    // The advice is the last column and is not padded, so short rows do not end in blanks. The
    // heading row counts towards the widths.
    QList<qsizetype> widths(4, 0);
    for (const QStringList &row : rows)
        for (qsizetype c = 0; c < 4; ++c)
            widths[c] = std::max(widths[c], row[c].size());
    QString out = QStringLiteral("Protocol: ") + protocol.name + QStringLiteral("\nReviewed: ") +
                  protocol.reviewed.toString(Qt::ISODate) + u'\n';
    for (const QStringList &row : rows) {
        QStringList cells;
        for (qsizetype c = 0; c < 4; ++c)
            cells << row[c].leftJustified(widths[c]);
        cells << row[4];
        out += cells.join(QStringLiteral(" | ")) + u'\n';
    }
    return out;
}
