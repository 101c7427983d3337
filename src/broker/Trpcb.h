// The parameter model of a remote call (kinds, subscripted lists, the parameter list), the
// broker's exception, and the reading of a result as lines.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QCollator;
class TParamRecord;
class TParams;

// The position of a kind is its code.
enum class TParamType { literal, reference, list, global, empty, stream, undefined };

// The broker's exception: what was being done, the code from the broker's tables and its text.
class EBrokerError : public std::exception {
public:
    EBrokerError(const QString &message, const QString &action, int code, const QString &mnemonic);
    const char *what() const noexcept override { return FWhat.constData(); }

    QString Message;
    QString Action;
    int Code = 0;
    QString Mnemonic;

private:
    QByteArray FWhat;
};

// Holds the value of one list entry.
class TString {
public:
    QString Str;
};

// A subscripted list: unique subscripts compared without regard to letter case, kept in the order
// they were added or, while Sorted, in the workstation locale's case-insensitive order.
class TMult {
public:
    explicit TMult(const QString &name = {});
    ~TMult();
    TMult(const TMult &) = delete;
    TMult &operator=(const TMult &) = delete;

    // mult["7"] = "x" adds or replaces; reading an absent subscript throws std::invalid_argument
    // with the "is undefined" text.
    class Item {
    public:
        operator QString() const { return FMult.Get(FSubscript); }
        Item &operator=(const QString &value) {
            FMult.Set(FSubscript, value);
            return *this;
        }

    private:
        friend class TMult;
        Item(TMult &mult, const QString &subscript) : FMult(mult), FSubscript(subscript) {}
        TMult &FMult;
        QString FSubscript;
    };
    Item operator[](const QString &subscript) { return Item(*this, subscript); }
    QString operator[](const QString &subscript) const { return Get(subscript); }
    QString Get(const QString &subscript) const;
    // Adding more than 65535 entries throws std::out_of_range.
    void Set(const QString &subscript, const QString &value);

    quint16 Count() const { return quint16(FEntries.size()); }
    QString First() const;
    QString Last() const;
    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    int Position(const QString &subscript) const;
    QString Subscript(int position) const;
    // The neighbouring subscript in Direction's sense; "" past either end, for an absent start
    // or Direction 0. An empty start gives First (Direction > 0) or Last.
    QString Order(const QString &StartSubscript, int Direction) const;
    void Assign(const TMult &source);
    // Subscripts "0", "1", ... by line.
    void Assign(const QStringList &lines);

    QString Name;

private:
    friend class TParamRecord;
    struct Entry {
        QString subscript;
        TString value;
    };
    QString undefinedText(const QString &subscript) const;
    void sortEntries();
    qsizetype sortedInsertPosition(const QString &subscript) const;
    void rebuildIndex() const;

    std::vector<Entry> FEntries;
    bool FSorted = false;
    std::unique_ptr<QCollator> FCollator;
    TParamRecord *FOwner = nullptr;
    // Case-folded subscript to position; rebuilt when sorted inserts shift positions.
    mutable QHash<QString, qsizetype> FIndex;
    mutable bool FIndexValid = true;
};

// One parameter of a call.
class TParamRecord {
public:
    TParamRecord();
    TParamRecord(const TParamRecord &) = delete;
    TParamRecord &operator=(const TParamRecord &) = delete;

    QString Value; // literal, reference, stream
    TParamType PType = TParamType::undefined;
    TMult Mult; // list, global

private:
    friend class TParams;
    friend class TMult;
    TParams *FOwner = nullptr;
};

// The parameters of the next call: 0-based slots, each empty or holding one record. Slots
// appear on read and on write; an empty slot reads as a new undefined record.
class TParams {
public:
    // The broker that owns the list names it in the "is undefined" text of its lists; without
    // one the lists name only themselves.
    using OwnerName = std::function<QString()>;
    explicit TParams(OwnerName brokerName = {});
    ~TParams();
    TParams(const TParams &) = delete;
    TParams &operator=(const TParams &) = delete;

    TParamRecord &operator[](int index) { return GetParameter(index); }
    // An index beyond 65534 throws std::out_of_range.
    TParamRecord &GetParameter(int index);
    // Stores the record only into an empty slot; otherwise the slot keeps its record.
    void SetParameter(int index, std::unique_ptr<TParamRecord> record);
    // The record of a slot without creating one; nullptr for an empty or absent slot.
    const TParamRecord *Slot(int index) const;
    quint16 Count() const { return quint16(FSlots.size()); }
    void Clear();
    void Assign(const TParams &source);

private:
    friend class TMult;
    void extendTo(int index);
    int indexOf(const TParamRecord *record) const;

    OwnerName FBrokerName;
    std::vector<std::unique_ptr<TParamRecord>> FSlots;
};

// A result text as lines: split at CR LF, lone LF or lone CR; a final line break adds no line.
QStringList ResultLines(const QString &text);
