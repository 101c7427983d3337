// The laboratory figures the Demographics page and the banner show: the last hematocrit or
// hemoglobin ("QXAM HCT"), the INRs of the clinic's laboratory ("QXAM INR") and of outside labs
// ("QXAM1 OUTINR"), the percent of INRs in goal ("QXAM1 PCGOAL") and the show rate ("QXAM2 SHOWRATE").
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TLastHct {
    QString value;
    QString date;
    bool isHemoglobin = false; // the site reports hemoglobin where others report hematocrit
};

TLastHct ParseHctAnswer(const QString &line);

// One INR as reported, newest first as the server sends them.
struct TInrReading {
    QString reported; // with its ">" or "<" when the lab wrote one
    QString day;      // day number text (days since 30 December 1899)
    QString date;     // the date text the lab wrote
};

QList<TInrReading> ParseInrAnswer(const QStringList &lines);
QList<TInrReading> ParseOutsideInrAnswer(const QStringList &lines);

// A share and what it counts: "83" of "12" INR values, or of visits.
struct TRateFigure {
    QString percent;
    QString count;
};

TRateFigure ParsePercentInGoalAnswer(const QString &line);
TRateFigure ParseShowRateAnswer(const QString &line);
