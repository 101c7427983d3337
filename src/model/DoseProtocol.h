// A clinic's maintenance dosing protocol: INR bands relative to the patient's goal, each with a
// weekly change, doses to omit, a recheck interval and its advice; the built-in one for clinics
// that keep none, and which band an INR falls in. INRs and goals are compared in whole
// hundredths, so that no binary fraction ever decides on which side of an edge a value lies.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

enum class TGoalEnd { Low, High };

// An upper edge of a band: the goal's low or high end plus an offset in hundredths of INR.
struct TBandEdge {
    TGoalEnd end = TGoalEnd::Low;
    int offset = 0;
    // The edge value itself still belongs to the band (it then leaves the next band).
    bool inclusive = false;
    bool operator==(const TBandEdge &) const = default;
};

struct TProtocolBand {
    // None for the top band. A band starts where the one before it ends, so the bands cover every
    // INR once.
    std::optional<TBandEdge> upTo;
    int changePercent = 0;
    int omitDoses = 0;
    // None: the clinic's usual interval, no suggestion of the protocol's own.
    std::optional<int> recheckDays;
    QString advice;
    bool operator==(const TProtocolBand &) const = default;
};

struct TDoseProtocol {
    QString name;
    std::optional<QDate> reviewed;
    // The tool's own, used where the clinic keeps none or the server cannot say.
    bool builtIn = false;
    QList<TProtocolBand> bands; // lowest first
    bool operator==(const TDoseProtocol &) const = default;
};

// The weekly-dose table of published maintenance guidance, for any goal L-H: below L-0.5 +20%,
// below L +10%, within the goal no change, up to H+1.5 -10%, above that one dose omitted and 20%
// less.
TDoseProtocol BuiltInDoseProtocol();

// "QXAMDOSE PROTOCOL": "PROTOCOL^name^review date" and one "BAND^end^offset^inclusive^change^
// omit^recheck^advice" line per band, lowest first ("L" or "H" for the end, hundredths, "1" when
// the edge is in the band; the top band has no end; an empty recheck is the usual interval). None
// when the answer is empty: the clinic keeps no protocol of its own. A band line that does not
// read leaves the protocol without bands, so that no advice rests on part of a protocol.
std::optional<TDoseProtocol> DoseProtocolFromLines(const QStringList &lines);

// A number in the record's form with at most two decimals (trailing zeros aside), in hundredths;
// none for anything else, such as ">10" or a third decimal.
std::optional<int> ExactHundredths(QStringView recordText);

struct TExactGoal {
    int low = 0; // hundredths
    int high = 0;
};
// A goal the clinic can work to (ValidGoalRange), read exactly; none otherwise.
std::optional<TExactGoal> ExactGoalOf(const QString &goal);

int EdgeValue(const TBandEdge &edge, TExactGoal goal);
// The band of an INR: the first whose upper edge the INR does not pass; none for a protocol
// without bands.
std::optional<qsizetype> BandIndexFor(const TDoseProtocol &protocol, int inrHundredths, TExactGoal goal);
