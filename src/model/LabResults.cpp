/*
 * Splits the laboratory answers at "^" into small records, keeping values and dates as text and
 * the lines in the order received. Nothing is checked here, so readers of the numbers must parse
 * them and handle failure.
 */
#include "LabResults.h"

#include "QXFn.h"

TLastHct ParseHctAnswer(const QString &line) {
    const QString test = Piece(line, u'^', 3).toUpper();
    return {Piece(line, u'^', 1), Piece(line, u'^', 2),
            test.contains(QLatin1String("HGB")) || test.contains(QLatin1String("HEMOGLOBIN"))};
}

QList<TInrReading> ParseInrAnswer(const QStringList &lines) {
    QList<TInrReading> readings;
    readings.reserve(lines.size());
    for (const QString &line : lines)
        readings.append({Piece(line, u'^', 1), Piece(line, u'^', 4), Piece(line, u'^', 3)});
    return readings;
}

QList<TInrReading> ParseOutsideInrAnswer(const QStringList &lines) {
    QList<TInrReading> readings;
    readings.reserve(lines.size());
    // Here the day number is piece 2, whereas the clinic laboratory's lines have it in piece 4;
    // the two parsers are not interchangeable.
    for (const QString &line : lines)
        readings.append({Piece(line, u'^', 1), Piece(line, u'^', 2), Piece(line, u'^', 3)});
    return readings;
}

TRateFigure ParsePercentInGoalAnswer(const QString &line) {
    return {Piece(line, u'^', 1), Piece(line, u'^', 2)};
}

TRateFigure ParseShowRateAnswer(const QString &line) {
    return {Piece(line, u'^', 1), Piece(line, u'^', 2)};
}
