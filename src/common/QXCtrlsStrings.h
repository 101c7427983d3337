// The items of the list and combo controls: each item's full piece text, the display text shown
// for it and its item record, kept in one place so that the two texts never drift apart.
#pragma once

#include "QXCtrlsText.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariant>

#include <functional>

struct TItemRec {
    QVariant Reference;
    QPointer<QObject> UserObject;
    TQXCheckedState CheckedState = TQXCheckedState::Unchecked;
};

// A string list over the full texts that keeps the display texts (PlainText) in step through a
// translator. Reading gives full texts; IndexOf and the per-item objects work on the display list.
class TQXStrings : public QAbstractListModel {
    Q_OBJECT
public:
    // Roles beyond the display text that the list's drawing reads.
    enum Role { FullTextRole = Qt::UserRole + 1, CheckedStateRole };

    using Translator = std::function<QString(const QString &fullText)>;
    // Where Add puts a new item, given its display text; the end of the list when unset.
    using AddPosition = std::function<int(const QString &displayText)>;

    explicit TQXStrings(QObject *parent = nullptr);

    void setTranslator(Translator translator);
    void setAddPosition(AddPosition position);

    int Count() const { return int(FItems.size()); }
    QString Strings(int index) const;
    QString operator[](int index) const { return Strings(index); }
    void SetStrings(int index, const QString &text);
    QString DisplayText(int index) const;
    QStringList PlainText() const;
    QStringList ToStringList() const;

    int Add(const QString &text);
    void Insert(int index, const QString &text);
    void Delete(int index);
    void DeleteRange(int first, int count);
    void Clear();
    void Assign(const QStringList &texts);
    // Inserts several items at one place in one step (a page of a long list).
    void InsertBlock(int index, const QStringList &texts);

    // Position of the item whose display text is text, ignoring case; -1 when there is none.
    int IndexOf(const QString &text) const;

    QObject *Objects(int index) const;
    void SetObjects(int index, QObject *object);
    TItemRec &Record(int index);
    const TItemRec &Record(int index) const;
    // Redraws items whose record changed.
    void NotifyRecordsChanged(int first, int last);

    // Orders the items by display text, ignoring case; equal ones keep their order.
    void Sort();
    // Where an item with this display text belongs in a list kept in order.
    int SortedPosition(const QString &displayText) const;

    // Builds every display text again (the piece or tab settings changed); records stay.
    void Retranslate();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Item {
        QString full;
        QString display;
        TItemRec record;
    };
    Item makeItem(const QString &text) const;
    void checkIndex(int index) const;

    QList<Item> FItems;
    Translator FTranslator;
    AddPosition FAddPosition;
};
