// The call log: the most recent calls made through the call layer, each kept as the lines the
// log viewer shows (name, time, duration, context, parameters, results).
#pragma once

#include "Trpcb.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

struct TLoggedCall {
    QString rpcName;
    std::optional<QString> context; // only when the call ran outside the base context
    QStringList paramLines;
    QTime ranAt;
    qint64 runMilliseconds = 0;
    QStringList results;
};

// One line per parameter slot and one per list entry. The signature code of "QXAM SIGCHECK" and
// "DQN SIGN RECORD" is written as eight asterisks, so that it never enters the log.
QStringList LoggedParamLines(const QString &rpcName, const TParams &params);

QStringList LoggedCallLines(const TLoggedCall &call);

// "hh:nn:ss.z a/p": a 12-hour clock, the milliseconds without leading zeros, "a" or "p".
QString LogTimeOfDay(QTime time);
// "hh:nn:ss.z" of an elapsed time.
QString LogDuration(qint64 milliseconds);

class TCallLog {
public:
    int Capacity() const { return FCapacity; }
    // Only a positive capacity is taken; a lower one takes effect at the next Add.
    void SetCapacity(int capacity);
    int Count() const { return int(FEntries.size()); }
    // Replaces lines by entry index (0 = oldest); false, and lines untouched, outside the log.
    bool Load(int index, QStringList &lines) const;
    // Drops the oldest entries until there is room for this one.
    void Add(const QStringList &entry);
    void Clear() { FEntries.clear(); }

private:
    int FCapacity = 100;
    QList<QStringList> FEntries;
};
