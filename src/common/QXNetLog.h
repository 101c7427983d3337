// The call log: the most recent calls made through the call layer, each shown as lines in the log
// viewer (name, time, duration, context, parameters, results). A call is kept as it was made and
// made into lines only when shown, as most calls never are.
#pragma once

#include "Trpcb.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

struct TLoggedCall {
    QString rpcName;
    std::optional<QString> context; // only when the call ran outside the base context
    QStringList paramLines;
    QDateTime ranAt; // shown in local time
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
    void Add(TLoggedCall entry);
    void Clear() { FEntries.clear(); }

private:
    int FCapacity = 100;
    QList<TLoggedCall> FEntries;
};
