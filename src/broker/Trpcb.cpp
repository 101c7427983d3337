/*
 * Keeps the parameters of a remote call in memory and copies them between lists. A parameter list
 * owns its records through pointers, each record holds a subscripted list, and back pointers lead
 * from list to record to parameter list, used to compose the error text for an absent subscript.
 * Entries live in one vector in their visible order, while a hash from case-folded subscript to
 * position serves the lookups. Whatever moves entries must mark that hash invalid; the next lookup
 * then rebuilds it.
 */
#include "Trpcb.h"

#include "WireLines.h"

#include <QCollator>

#include <algorithm>
#include <stdexcept>

namespace {
// Count() returns a quint16, whose greatest value is 65535; one element more would be reported as
// 0.
constexpr qsizetype MaxCount = 65535;

[[noreturn]] void rangeError() {
    throw std::out_of_range("Range check error");
}
} // namespace

// --- EBrokerError ----------------------------------------------------------------------------

EBrokerError::EBrokerError(const QString &message, const QString &action, int code, const QString &mnemonic)
    : Message(message), Action(action), Code(code), Mnemonic(mnemonic), FWhat(message.toUtf8()) {}

// --- TMult -----------------------------------------------------------------------------------

TMult::TMult(const QString &name) : Name(name) {}

// Defined here because the header only forward-declares QCollator, and unique_ptr needs the
// complete type to delete it.
TMult::~TMult() = default;

// For subscript 7 in slot 0 of a broker without an object name the first line reads
// "TRPCBroker_instance.Param[0].Mult[7]"; a nameless list outside any parameter list gives
// "TMult_instance[7]".
QString TMult::undefinedText(const QString &subscript) const {
    QString owner;
    if (FOwner && FOwner->FOwner && FOwner->FOwner->FBrokerName) {
        QString broker = FOwner->FOwner->FBrokerName();
        if (broker.isEmpty())
            broker = QStringLiteral("TRPCBroker_instance");
        owner = broker + QStringLiteral(".Param[") + QString::number(FOwner->FOwner->indexOf(FOwner)) +
                QStringLiteral("].") + Name;
    } else {
        owner = Name.isEmpty() ? QStringLiteral("TMult_instance") : Name;
    }
    return owner + u'[' + subscript + u']' + QStringLiteral("\r\nis undefined");
}

void TMult::rebuildIndex() const {
    FIndex.clear();
    for (qsizetype i = 0; i < qsizetype(FEntries.size()); ++i)
        FIndex.insert(FEntries[i].subscript.toCaseFolded(), i);
    FIndexValid = true;
}

int TMult::Position(const QString &subscript) const {
    if (!FIndexValid)
        rebuildIndex();
    return int(FIndex.value(subscript.toCaseFolded(), -1));
}

QString TMult::Get(const QString &subscript) const {
    const int p = Position(subscript);
    if (p < 0)
        throw std::invalid_argument(undefinedText(subscript).toStdString());
    return FEntries[p].value.Str;
}

// Needs entries already in collator order. Adding "b" to "A", "C" gives 1; a subscript that
// collates equal to existing ones goes after them.
qsizetype TMult::sortedInsertPosition(const QString &subscript) const {
    const auto at = std::upper_bound(
        FEntries.begin(), FEntries.end(), subscript,
        [this](const QString &s, const Entry &e) { return FCollator->compare(s, e.subscript) < 0; });
    return at - FEntries.begin();
}

void TMult::Set(const QString &subscript, const QString &value) {
    const int p = Position(subscript);
    // Replacing changes the value alone: the entry keeps its place and the spelling it was added
    // with, and a full list still accepts it.
    if (p >= 0) {
        FEntries[p].value.Str = value;
        return;
    }
    if (qsizetype(FEntries.size()) >= MaxCount)
        rangeError();
    if (FSorted) {
        FEntries.insert(FEntries.begin() + sortedInsertPosition(subscript), Entry{subscript, {value}});
        FIndexValid = false;
    } else {
        FEntries.push_back(Entry{subscript, {value}});
        // Position() above has left the index valid and an append moves nothing, so adding this
        // one key keeps it valid.
        FIndex.insert(subscript.toCaseFolded(), qsizetype(FEntries.size()) - 1);
    }
}

QString TMult::First() const {
    return FEntries.empty() ? QString() : FEntries.front().subscript;
}

QString TMult::Last() const {
    return FEntries.empty() ? QString() : FEntries.back().subscript;
}

QString TMult::Subscript(int position) const {
    return position < 0 || position >= int(FEntries.size()) ? QString() : FEntries[position].subscript;
}

QString TMult::Order(const QString &StartSubscript, int Direction) const {
    if (StartSubscript.isEmpty())
        return Direction > 0 ? First() : Last();
    const int p = Position(StartSubscript);
    if (p < 0)
        return {};
    if (Direction > 0 && p < Count() - 1)
        return Subscript(p + 1);
    if (Direction < 0 && p > 0)
        return Subscript(p - 1);
    return {};
}

void TMult::sortEntries() {
    std::stable_sort(FEntries.begin(), FEntries.end(), [this](const Entry &a, const Entry &b) {
        return FCollator->compare(a.subscript, b.subscript) < 0;
    });
    FIndexValid = false;
}

void TMult::SetSorted(bool sorted) {
    if (sorted == FSorted)
        return;
    // Switching sorting off leaves the entries as they stand, and later additions go to the end.
    FSorted = sorted;
    if (!sorted)
        return;
    FCollator = std::make_unique<QCollator>(QLocale());
    FCollator->setCaseSensitivity(Qt::CaseInsensitive);
    sortEntries();
}

// Name and FOwner stay those of the target, so its error texts still name its own place.
void TMult::Assign(const TMult &source) {
    if (&source == this)
        return;
    FEntries = source.FEntries;
    FSorted = source.FSorted;
    // A sorted copy needs a collator of its own, because the next insertion dereferences it.
    FCollator = source.FCollator ? std::make_unique<QCollator>(*source.FCollator) : nullptr;
    FIndexValid = false;
}

void TMult::Assign(const QStringList &lines) {
    // Checked before clearing, so a refused assignment leaves the old entries in place.
    if (lines.size() > MaxCount)
        rangeError();
    FEntries.clear();
    FIndex.clear();
    FIndexValid = true;
    // Sorting stays in force here: in a sorted list, subscript "10" comes before "2", because
    // subscripts are compared as text.
    for (qsizetype i = 0; i < lines.size(); ++i)
        Set(QString::number(i), lines[i]);
}

// --- TParamRecord ----------------------------------------------------------------------------

TParamRecord::TParamRecord() : Mult(QStringLiteral("Mult")) {
    // The list points back at this record, so a record must stay at its address; copying is
    // disabled and the slots hold pointers.
    Mult.FOwner = this;
}

// --- TParams ---------------------------------------------------------------------------------

TParams::TParams(OwnerName brokerName) : FBrokerName(std::move(brokerName)) {}

TParams::~TParams() = default;

void TParams::extendTo(int index) {
    if (index < 0 || index >= MaxCount)
        rangeError();
    if (index >= int(FSlots.size()))
        FSlots.resize(index + 1);
}

// The reference survives later growth of the slots, which moves only pointers, but ends with
// Clear() or Assign().
TParamRecord &TParams::GetParameter(int index) {
    extendTo(index);
    if (!FSlots[index]) {
        FSlots[index] = std::make_unique<TParamRecord>();
        FSlots[index]->FOwner = this;
    }
    return *FSlots[index];
}

void TParams::SetParameter(int index, std::unique_ptr<TParamRecord> record) {
    // The slots grow even when nothing is stored: a null record for index 5 of an empty list makes
    // Count() 6.
    extendTo(index);
    if (FSlots[index] || !record)
        return;
    record->FOwner = this;
    FSlots[index] = std::move(record);
}

const TParamRecord *TParams::Slot(int index) const {
    return index >= 0 && index < int(FSlots.size()) ? FSlots[index].get() : nullptr;
}

int TParams::indexOf(const TParamRecord *record) const {
    for (qsizetype i = 0; i < qsizetype(FSlots.size()); ++i)
        if (FSlots[i].get() == record)
            return int(i);
    return -1;
}

void TParams::Clear() {
    FSlots.clear();
}

void TParams::Assign(const TParams &source) {
    if (&source == this)
        return;
    Clear();
    // Sizing first keeps empty slots, trailing ones included, so Count() matches the source.
    FSlots.resize(source.FSlots.size());
    for (qsizetype i = 0; i < qsizetype(source.FSlots.size()); ++i) {
        const TParamRecord *from = source.FSlots[i].get();
        if (!from)
            continue;
        TParamRecord &to = GetParameter(int(i));
        to.Value = from->Value;
        to.PType = from->PType;
        to.Mult.Assign(from->Mult);
    }
}

// --- results ---------------------------------------------------------------------------------

QStringList ResultLines(const QString &text) {
    Wire::TextLines lines;
    lines.feed(text);
    return lines.take();
}
