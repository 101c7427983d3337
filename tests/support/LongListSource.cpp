/*
 * Builds a sorted list of distinct names once, then serves pages of it on either side of a given
 * name. Feed ties this to a list box: each data request is logged and answered at once with the
 * matching page.
 */
#include "LongListSource.h"

#include "QXCtrlsListBox.h"
#include "QXFn.h"

#include <algorithm>

namespace {
const QStringList surnames{"ADAMS", "BAKER",   "CLARK", "DAVIS",  "EVANS",     "FISHER", "GARCIA", "HARRIS",
                           "IRWIN", "JONES",   "KING",  "LEWIS",  "MARTIN",    "NELSON", "OWENS",  "PARKER",
                           "QUINN", "ROBERTS", "SMITH", "TAYLOR", "UNDERWOOD", "VANCE",  "WALKER", "YOUNG"};
const QStringList givenNames{"ALICE", "BRIAN", "CAROL", "DAVID", "EMMA", "FRANK", "GRACE",  "HENRY",
                             "IRENE", "JACK",  "KAREN", "LEO",   "MARY", "NOAH",  "OLIVIA", "PAUL"};
} // namespace

// The surname changes fastest, then the given name, then the number: with 24 surnames and 16 given
// names, i = 24 gives "ADAMS,BRIAN 01" and i = 384 "ADAMS,ALICE 02". Names must differ, because
// Page would skip a duplicate that fell across a page boundary.
LongListSource::LongListSource(int count, int pageSize) : FPageSize(pageSize) {
    QStringList names;
    for (int i = 0; names.size() < count; ++i) {
        const QString surname = surnames[i % surnames.size()];
        const QString given = givenNames[(i / surnames.size()) % givenNames.size()];
        const int generation = i / int(surnames.size() * givenNames.size());
        names.append(QStringLiteral("%1,%2 %3").arg(surname, given).arg(generation + 1, 2, 10, QChar(u'0')));
    }
    // Sorted before numbering, so the numbers rise with the names, from "1000^ADAMS,ALICE 01".
    std::sort(names.begin(), names.end());
    for (int i = 0; i < names.size(); ++i)
        FLines.append(QStringLiteral("%1^%2").arg(1000 + i).arg(names[i]));
}

QStringList LongListSource::Page(const QString &startFrom, int direction) const {
    const auto nameOf = [](const QString &line) { return Piece(line, u'^', 2); };
    QStringList page;
    if (direction >= 0) {
        for (const QString &line : FLines) {
            // The start itself is left out, so the last name of one page can start the next. An
            // empty start sorts before every name and gives the first page.
            if (QString::compare(nameOf(line), startFrom, Qt::CaseInsensitive) > 0)
                page.append(line);
            if (page.size() == FPageSize)
                break;
        }
        return page;
    }
    for (auto it = FLines.crbegin(); it != FLines.crend() && page.size() < FPageSize; ++it) {
        // Needs its own test for an empty start, since no name sorts before an empty string.
        if (startFrom.isEmpty() || QString::compare(nameOf(*it), startFrom, Qt::CaseInsensitive) < 0)
            page.append(*it);
    }
    return page;
}

void LongListSource::Feed(TQXListBox *list) {
    // The connection ends with the list, but it holds a plain pointer to this source, which must
    // outlive the list's requests.
    QObject::connect(list, &TQXListBox::OnNeedData, list,
                     [this, list](const QString &startFrom, int direction, int insertAt) {
                         FRequests.append(Request{startFrom, direction, insertAt});
                         list->ForDataUse(Page(startFrom, direction));
                     });
}
