/*
 * Reads a protocol's lines into bands and finds the band an INR falls in. Record-form numbers pass
 * through ExactHundredths, which builds an int digit by digit; ExactGoalOf uses it for both ends
 * of the goal, and EdgeValue turns a band's edge into an INR for that goal. BandIndexFor then
 * tries the bands in list order and stops at the first without an edge, which is why
 * DoseProtocolFromLines accepts such a band only in last place. No state is kept between calls:
 * what does not read comes back as none, or as a protocol without bands.
 */
#include "DoseProtocol.h"

#include "QXFn.h"
#include "TimeInRange.h"
#include "WorkstationFormats.h"

namespace {

// Six whole digits and two decimals make at most 99,999,999, so the int in ExactHundredths cannot
// overflow.
constexpr qsizetype MostWholeDigits = 6;

std::optional<int> wholeNumber(const QString &text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// An empty end gives a band open above, and its offset and inclusive pieces are then not looked
// at. "BAND^H^150^1^-10^0^14^..." reads as an edge 1.50 above the goal's high end, itself in the
// band, with 10% less and a recheck after 14 days.
std::optional<TProtocolBand> bandFromLine(const QString &line) {
    TProtocolBand band;
    const QString end = Piece(line, u'^', 2);
    if (end == QLatin1String("L") || end == QLatin1String("H")) {
        const auto offset = wholeNumber(Piece(line, u'^', 3));
        const QString inclusive = Piece(line, u'^', 4);
        if (!offset || (inclusive != QLatin1String("0") && inclusive != QLatin1String("1")))
            return std::nullopt;
        band.upTo = TBandEdge{end == QLatin1String("L") ? TGoalEnd::Low : TGoalEnd::High, *offset,
                              inclusive == QLatin1String("1")};
    } else if (!end.isEmpty()) {
        return std::nullopt;
    }
    const auto change = wholeNumber(Piece(line, u'^', 5));
    const auto omit = wholeNumber(Piece(line, u'^', 6));
    const QString recheck = Piece(line, u'^', 7);
    const auto recheckDays = wholeNumber(recheck);
    // An empty recheck also fails to convert, so the text itself is tested to tell "usual
    // interval" from an unreadable number.
    if (!change || !omit || *omit < 0 || (!recheck.isEmpty() && (!recheckDays || *recheckDays < 1)))
        return std::nullopt;
    band.changePercent = *change;
    band.omitDoses = *omit;
    if (!recheck.isEmpty())
        band.recheckDays = recheckDays;
    band.advice = Piece(line, u'^', 8);
    return band;
}

} // namespace

// For a goal of 2.0-3.0 the edges are 1.50, 2.00, 3.00 and 4.50. The low edges are exclusive and
// the high ones inclusive, so that 2.00 and 3.00 both count as within goal.
TDoseProtocol BuiltInDoseProtocol() {
    TDoseProtocol protocol;
    protocol.builtIn = true;
    protocol.name = QStringLiteral("Built-in maintenance protocol");
    protocol.bands = {
        {TBandEdge{TGoalEnd::Low, -50, false}, 20, 0, 7,
         QStringLiteral("INR well below goal: increase the weekly dose by 20%.")},
        {TBandEdge{TGoalEnd::Low, 0, false}, 10, 0, 14,
         QStringLiteral("INR below goal: increase the weekly dose by 10%.")},
        {TBandEdge{TGoalEnd::High, 0, true}, 0, 0, std::nullopt,
         QStringLiteral("INR within goal: keep the dose.")},
        {TBandEdge{TGoalEnd::High, 150, true}, -10, 0, 14,
         QStringLiteral("INR above goal: decrease the weekly dose by 10%.")},
        {std::nullopt, -20, 1, 3,
         QStringLiteral("INR well above goal: omit one dose, then restart 20% lower.")},
    };
    return protocol;
}

std::optional<TDoseProtocol> DoseProtocolFromLines(const QStringList &lines) {
    if (lines.isEmpty() || (lines.size() == 1 && lines.first().isEmpty()))
        return std::nullopt;
    TDoseProtocol protocol;
    bool readable = true;
    for (const QString &line : lines) {
        const QString kind = Piece(line, u'^', 1);
        if (kind == QLatin1String("PROTOCOL")) {
            protocol.name = Piece(line, u'^', 2);
            protocol.reviewed = WorkstationFormats::parseShortDate(Piece(line, u'^', 3));
        } else if (kind == QLatin1String("BAND")) {
            const auto band = bandFromLine(line);
            // Reading goes on after a bad band, so the name and review date are still filled in
            // when they come later.
            readable = readable && band.has_value();
            if (band)
                protocol.bands.append(*band);
        }
    }
    // Only the top band may be open above.
    for (qsizetype i = 0; i + 1 < protocol.bands.size(); ++i)
        readable = readable && protocol.bands[i].upTo.has_value();
    // Clearing the bands, rather than returning none, keeps an unreadable protocol distinct from a
    // clinic that has none.
    if (!readable)
        protocol.bands.clear();
    return protocol;
}

std::optional<int> ExactHundredths(QStringView recordText) {
    const QStringView text = recordText.trimmed();
    const qsizetype point = text.indexOf(RecordNumbers::decimalPoint);
    const QStringView whole = point < 0 ? text : text.left(point);
    QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    // "2.500" shrinks to "2.50" and is accepted; "2.505" keeps its third decimal and is refused
    // below.
    while (fraction.size() > 2 && fraction.endsWith(u'0'))
        fraction.chop(1);
    // Either side of the point may be missing, so ".5" gives 50 and "2." gives 200, but a lone
    // point is refused.
    if ((whole.isEmpty() && fraction.isEmpty()) || whole.size() > MostWholeDigits || fraction.size() > 2)
        return std::nullopt;
    int value = 0;
    for (const QChar c : whole) {
        // isDigit also accepts digits of other scripts, whose codes lie above '9' and would spoil
        // the subtraction below.
        if (!c.isDigit() || c.unicode() > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    // Missing decimals count as 0: for "2.5" the value goes from 2 to 25 to 250.
    for (qsizetype i = 0; i < 2; ++i) {
        const QChar c = i < fraction.size() ? fraction[i] : QChar(u'0');
        if (!c.isDigit() || c.unicode() > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

std::optional<TExactGoal> ExactGoalOf(const QString &goal) {
    if (!ValidGoalRange(goal))
        return std::nullopt;
    // ValidGoalRange reads "low-high" at its first dash, as here.
    const qsizetype dash = goal.indexOf(u'-');
    const auto low = ExactHundredths(QStringView(goal).left(dash));
    const auto high = ExactHundredths(QStringView(goal).mid(dash + 1));
    if (!low || !high)
        return std::nullopt;
    return TExactGoal{*low, *high};
}

int EdgeValue(const TBandEdge &edge, TExactGoal goal) {
    return (edge.end == TGoalEnd::Low ? goal.low : goal.high) + edge.offset;
}

std::optional<qsizetype> BandIndexFor(const TDoseProtocol &protocol, int inrHundredths, TExactGoal goal) {
    for (qsizetype i = 0; i < protocol.bands.size(); ++i) {
        const auto &upTo = protocol.bands[i].upTo;
        if (!upTo)
            return i;
        const int edge = EdgeValue(*upTo, goal);
        // With a goal of 200 to 300 and the built-in bands, an INR of 300 passes the edges 150 and
        // 200 and stops at the inclusive 300, index 2; 301 goes on to index 3.
        if (inrHundredths < edge || (upTo->inclusive && inrHundredths == edge))
            return i;
    }
    // Reached without bands, or when the last band has an edge and the INR lies beyond it.
    return std::nullopt;
}
