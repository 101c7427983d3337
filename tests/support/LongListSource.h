// A stand-in for the server behind a long list: a sorted list of names that answers the list's
// data requests a page at a time, and remembers every request it got.
#pragma once

#include <QList>
#include <QStringList>

class TQXListBox;

class LongListSource {
public:
    struct Request {
        QString startFrom;
        int direction = 0;
        int insertAt = 0;
    };

    // count names "IEN^NAME" in ascending order of NAME, pageSize lines per answer.
    explicit LongListSource(int count = 3000, int pageSize = 40);

    // Downward: the names after start; upward: the names before it, nearest first, as a server
    // walking its index backwards sends them. An empty start upward means from the end.
    QStringList Page(const QString &startFrom, int direction) const;

    // Answers the list's requests from now on.
    void Feed(TQXListBox *list);

    const QStringList &Lines() const { return FLines; }
    const QList<Request> &Requests() const { return FRequests; }
    void ClearRequests() { FRequests.clear(); }

private:
    QStringList FLines;
    int FPageSize;
    QList<Request> FRequests;
};
