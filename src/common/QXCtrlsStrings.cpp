/*
 * Stores list items as full text, display text and record in one entry, and serves them to Qt
 * views as a flat model. The display text comes from a translator callback when an item is made or
 * its text is set, and again on Retranslate, while lookup and ordering compare display texts
 * without regard to case. Structural changes run between the model's begin and end calls, so
 * attached views can follow row by row.
 */
#include "QXCtrlsStrings.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

TQXStrings::TQXStrings(QObject *parent) : QAbstractListModel(parent) {}

// Items already stored keep their old display texts until Retranslate runs or their text is set
// again.
void TQXStrings::setTranslator(Translator translator) {
    FTranslator = std::move(translator);
}

void TQXStrings::setAddPosition(AddPosition position) {
    FAddPosition = std::move(position);
}

void TQXStrings::checkIndex(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("List Index Out of Bounds");
}

// The record starts out fresh: no reference, no object, unchecked. Without a translator both texts
// are the same.
TQXStrings::Item TQXStrings::makeItem(const QString &text) const {
    return Item{text, FTranslator ? FTranslator(text) : text, TItemRec{}};
}

QString TQXStrings::Strings(int index) const {
    checkIndex(index);
    return FItems[index].full;
}

// The record stays with the item and the row does not move, even if the new display text would
// sort elsewhere.
void TQXStrings::SetStrings(int index, const QString &text) {
    checkIndex(index);
    FItems[index].full = text;
    FItems[index].display = FTranslator ? FTranslator(text) : text;
    emit dataChanged(this->index(index), this->index(index));
}

QString TQXStrings::DisplayText(int index) const {
    checkIndex(index);
    return FItems[index].display;
}

QStringList TQXStrings::PlainText() const {
    QStringList texts;
    for (const Item &item : FItems)
        texts.append(item.display);
    return texts;
}

QStringList TQXStrings::ToStringList() const {
    QStringList texts;
    for (const Item &item : FItems)
        texts.append(item.full);
    return texts;
}

int TQXStrings::Add(const QString &text) {
    Item item = makeItem(text);
    int position = FAddPosition ? FAddPosition(item.display) : Count();
    // The callback's answer is forced into the valid range: with 3 items, -1 becomes 0 and 7
    // becomes 3, which appends.
    position = std::clamp(position, 0, Count());
    beginInsertRows(QModelIndex(), position, position);
    FItems.insert(position, std::move(item));
    endInsertRows();
    return position;
}

// The caller's index is used as given, without asking the position callback; an index equal to the
// count appends.
void TQXStrings::Insert(int index, const QString &text) {
    if (index < 0 || index > Count())
        throw std::out_of_range("List Index Out of Bounds");
    beginInsertRows(QModelIndex(), index, index);
    FItems.insert(index, makeItem(text));
    endInsertRows();
}

void TQXStrings::InsertBlock(int index, const QStringList &texts) {
    if (texts.isEmpty())
        return;
    if (index < 0 || index > Count())
        throw std::out_of_range("List Index Out of Bounds");
    // The last row is inclusive: 3 texts at index 5 announce rows 5 to 7. Views get one insertion
    // for the whole block.
    beginInsertRows(QModelIndex(), index, index + int(texts.size()) - 1);
    for (int i = 0; i < texts.size(); ++i)
        FItems.insert(index + i, makeItem(texts[i]));
    endInsertRows();
}

void TQXStrings::Delete(int index) {
    checkIndex(index);
    DeleteRange(index, 1);
}

void TQXStrings::DeleteRange(int first, int count) {
    if (count <= 0)
        return;
    checkIndex(first);
    // Both ends are checked before the removal is announced, so a bad range throws with the model
    // unchanged.
    checkIndex(first + count - 1);
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    FItems.remove(first, count);
    endRemoveRows();
}

void TQXStrings::Clear() {
    if (FItems.isEmpty())
        return;
    beginResetModel();
    FItems.clear();
    endResetModel();
}

void TQXStrings::Assign(const QStringList &texts) {
    Clear();
    // Each text goes through Add, so a position callback may leave the items in another order than
    // the given texts.
    for (const QString &text : texts)
        Add(text);
}

int TQXStrings::IndexOf(const QString &text) const {
    for (int i = 0; i < Count(); ++i) {
        if (QString::compare(FItems[i].display, text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QObject *TQXStrings::Objects(int index) const {
    checkIndex(index);
    return FItems[index].record.UserObject;
}

void TQXStrings::SetObjects(int index, QObject *object) {
    checkIndex(index);
    FItems[index].record.UserObject = object;
}

// Writing through this reference emits no signal; call NotifyRecordsChanged afterwards so that
// views see a new check state. Don't keep the reference across insertions, removals or sorting,
// which can move the items.
TItemRec &TQXStrings::Record(int index) {
    checkIndex(index);
    return FItems[index].record;
}

const TItemRec &TQXStrings::Record(int index) const {
    checkIndex(index);
    return FItems[index].record;
}

void TQXStrings::NotifyRecordsChanged(int first, int last) {
    if (first <= last)
        emit dataChanged(index(first), index(last), {CheckedStateRole});
}

// Sorts row numbers first, so that the old-to-new mapping is known when persistent indexes, such
// as a view's selection, must follow their items. For displays b, A, c the order is 1, 0, 2, and
// an index on old row 0 moves to row 1.
void TQXStrings::Sort() {
    emit layoutAboutToBeChanged();
    QList<int> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return QString::compare(FItems[a].display, FItems[b].display, Qt::CaseInsensitive) < 0;
    });
    QList<Item> sorted;
    QList<int> newRowOf(FItems.size());
    for (int i = 0; i < order.size(); ++i) {
        sorted.append(FItems[order[i]]);
        newRowOf[order[i]] = i;
    }
    FItems = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex &old : before)
        after.append(index(newRowOf[old.row()]));
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

// The binary search needs items already ordered as Sort leaves them. A new text goes after its
// equals: "b" into a, B, c gives 2.
int TQXStrings::SortedPosition(const QString &displayText) const {
    const auto it = std::upper_bound(FItems.begin(), FItems.end(), displayText,
                                     [](const QString &text, const Item &item) {
                                         return QString::compare(text, item.display, Qt::CaseInsensitive) < 0;
                                     });
    return int(it - FItems.begin());
}

void TQXStrings::Retranslate() {
    for (Item &item : FItems)
        item.display = FTranslator ? FTranslator(item.full) : item.full;
    // An empty list has no first or last row to report, hence the check.
    if (!FItems.isEmpty())
        emit dataChanged(index(0), index(Count() - 1));
}

int TQXStrings::rowCount(const QModelIndex &parent) const {
    // Rows have no children, so a valid parent reports none.
    return parent.isValid() ? 0 : Count();
}

QVariant TQXStrings::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= Count())
        return QVariant();
    const Item &item = FItems[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return item.display;
    case FullTextRole:
        return item.full;
    case CheckedStateRole:
        return static_cast<int>(item.record.CheckedState);
    default:
        return QVariant();
    }
}
