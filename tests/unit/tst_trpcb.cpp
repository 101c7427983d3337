/*
 * Tests the broker's parameter containers and the splitting of result text into lines. TMult maps
 * subscripts to text, ignores case in them and keeps the order of insertion until sorting is
 * switched on. TParams holds numbered parameter records, each with a TMult of its own, and creates
 * a record when its index is first used. Both stop at 65535 elements and throw std::out_of_range
 * beyond that. The tests work on local objects and share no state.
 */
#include "Trpcb.h"

#include <QTest>

#include <stdexcept>

namespace {
// Returns the message thrown for a subscript that is not in the list. The text for no exception
// matches none of the expected messages, so a silent Get shows up as a failed comparison.
QString undefinedMessage(const TMult &mult, const QString &subscript) {
    try {
        (void)mult.Get(subscript);
    } catch (const std::invalid_argument &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(no exception)");
}

// Walks the list through Order: an empty start gives the first subscript and an empty answer ends
// the loop, so an entry with an empty subscript would cut the walk short.
QStringList subscripts(const TMult &mult) {
    QStringList out;
    for (QString s = mult.Order({}, 1); !s.isEmpty(); s = mult.Order(s, 1))
        out << s;
    return out;
}
} // namespace

class TestTrpcb : public QObject {
    Q_OBJECT
private slots:
    void multCaseInsensitiveSubscripts();
    void multOrder_data();
    void multOrder();
    void multSorted();
    void multAssign();
    void multLimit();
    void undefinedText_data();
    void undefinedText();
    void paramsSlots();
    void paramsAssign();
    void paramsLimit();
    void resultLines_data();
    void resultLines();
};

void TestTrpcb::multCaseInsensitiveSubscripts() {
    TMult mult;
    mult["a"] = "first";
    mult["A"] = "second";
    QCOMPARE(mult.Count(), 1);
    QCOMPARE(QString(mult["a"]), "second");
    // The entry keeps the spelling it was created with, while the later value replaces the earlier
    // one.
    QCOMPARE(mult.First(), "a");
    QCOMPARE(mult.Position("A"), 0);
    QCOMPARE(mult.Position("b"), -1);
    // A position before the first or after the last entry gives an empty subscript, not an
    // exception.
    QCOMPARE(mult.Subscript(-1), "");
    QCOMPARE(mult.Subscript(1), "");
}

void TestTrpcb::multOrder_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("expected");
    const QStringList abc = {"a", "b", "c"};
    // An empty start lies outside the list: forward from it is the first entry, backward the last.
    QTest::newRow("empty start forward") << abc << "" << 1 << "a";
    QTest::newRow("empty start backward") << abc << "" << -1 << "c";
    QTest::newRow("empty list backward") << QStringList() << "" << -1 << "";
    QTest::newRow("empty list forward") << QStringList() << "" << 1 << "";
    QTest::newRow("next") << abc << "a" << 1 << "b";
    QTest::newRow("previous") << abc << "b" << -1 << "a";
    QTest::newRow("past last") << abc << "c" << 1 << "";
    QTest::newRow("before first") << abc << "a" << -1 << "";
    QTest::newRow("direction 0") << abc << "b" << 0 << "";
    // A start that is not in the list gives nothing; no neighbour is looked up by its value.
    QTest::newRow("absent start") << abc << "x" << 1 << "";
    QTest::newRow("start in other case") << abc << "B" << 1 << "c";
    // "1" follows "z" because it was added next, although it would sort before it.
    QTest::newRow("insertion order kept") << QStringList{"z", "1", "m"} << "z" << 1 << "1";
}

void TestTrpcb::multOrder() {
    QFETCH(QStringList, entries);
    QFETCH(QString, start);
    QFETCH(int, direction);
    QFETCH(QString, expected);
    TMult mult;
    for (const QString &e : entries)
        mult[e] = "v";
    QCOMPARE(mult.Order(start, direction), expected);
}

void TestTrpcb::multSorted() {
    TMult mult;
    for (const char *s : {"b", "2", "A", "10", "c"})
        mult[s] = QString(s) + "!";
    QCOMPARE(subscripts(mult), QStringList({"b", "2", "A", "10", "c"}));
    // Sorts the entries already present, as text and without regard to case, so "10" comes before
    // "2" and "A" before "b".
    mult.SetSorted(true);
    QCOMPARE(subscripts(mult), QStringList({"10", "2", "A", "b", "c"}));
    // Finds the existing "b", so the value changes but neither the count nor the spelling does.
    // The two new subscripts below go to their sorted places.
    mult["B"] = "replaced";
    mult["1"] = "new";
    mult["aa"] = "new";
    QCOMPARE(subscripts(mult), QStringList({"1", "10", "2", "A", "aa", "b", "c"}));
    QCOMPARE(QString(mult["b"]), "replaced");
    // The value moved together with its subscript when the list was sorted.
    QCOMPARE(QString(mult["10"]), "10!");
    QCOMPARE(mult.Position("c"), 6);
    // Switching sorting off keeps the present order and sends new entries to the end; sorted, "0"
    // would have come first.
    mult.SetSorted(false);
    mult["0"] = "end";
    QCOMPARE(mult.Last(), "0");
}

void TestTrpcb::multAssign() {
    TMult source;
    source["z"] = "1";
    source["a"] = "2";
    TMult copy;
    // Present beforehand to show that Assign replaces the contents instead of adding to them.
    copy["old"] = "gone";
    copy.Assign(source);
    QCOMPARE(subscripts(copy), QStringList({"z", "a"}));
    QCOMPARE(QString(copy["a"]), "2");
    QCOMPARE(copy.Position("old"), -1);

    // Lines get the subscripts "0", "1", "2" by position, and the empty line keeps its place.
    copy.Assign(QStringList{"x", "", "y"});
    QCOMPARE(subscripts(copy), QStringList({"0", "1", "2"}));
    QCOMPARE(QString(copy["1"]), "");
    QCOMPARE(QString(copy["2"]), "y");
}

void TestTrpcb::multLimit() {
    TMult mult;
    QStringList lines;
    // 65535 lines take the subscripts 0 to 65534, so "65535" below would be one entry too many.
    for (int i = 0; i < 65535; ++i)
        lines << "v";
    mult.Assign(lines);
    QCOMPARE(mult.Count(), 65535);
    QCOMPARE(QString(mult["65534"]), "v");
    // A full list still accepts new values for subscripts it already has, since the count does not
    // grow.
    mult["0"] = "replacing is fine";
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, mult["65535"] = "one too many");
    lines << "v";
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, mult.Assign(lines));
}

void TestTrpcb::undefinedText_data() {
    QTest::addColumn<bool>("ownedByBroker");
    QTest::addColumn<QString>("brokerName");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    // A broker without a name appears under a fixed name in the message.
    QTest::newRow("unnamed broker") << true << "" << 0
                                    << "TRPCBroker_instance.Param[0].Mult[7]\r\nis undefined";
    QTest::newRow("named broker") << true << "RPCBroker1" << 3
                                  << "RPCBroker1.Param[3].Mult[7]\r\nis undefined";
    // Without an owner the message leaves out both the broker and the parameter, so index 2 does
    // not show.
    QTest::newRow("not a broker's list") << false << "" << 2 << "Mult[7]\r\nis undefined";
}

void TestTrpcb::undefinedText() {
    QFETCH(bool, ownedByBroker);
    QFETCH(QString, brokerName);
    QFETCH(int, index);
    QFETCH(QString, expected);
    // The lambda holds brokerName by reference; that works because brokerName is declared before
    // params and outlives it.
    TParams params(ownedByBroker ? TParams::OwnerName([&] { return brokerName; }) : TParams::OwnerName());
    // Another subscript is present, so the message is about a missing entry, not an empty list.
    params[index].Mult["1"] = "x";
    QCOMPARE(undefinedMessage(params[index].Mult, "7"), expected);
}

void TestTrpcb::paramsSlots() {
    TParams params;
    params[3].PType = TParamType::literal;
    params[3].Value = "x";
    QCOMPARE(params.Count(), 4);
    // Slot only looks, and returns null for a gap. Indexing creates the missing record, so the
    // same question two lines below has another answer.
    QVERIFY(params.Slot(1) == nullptr);
    QCOMPARE(params[1].PType, TParamType::undefined);
    QVERIFY(params.Slot(1) != nullptr);
    QCOMPARE(params[1].Value, "");
    QCOMPARE(params[1].Mult.Count(), 0);

    auto record = std::make_unique<TParamRecord>();
    record->Value = "ignored";
    // Slot 3 is taken, so the new record is dropped and the old value stays.
    params.SetParameter(3, std::move(record));
    QCOMPARE(params[3].Value, "x");
    auto fresh = std::make_unique<TParamRecord>();
    fresh->Value = "stored";
    // Index 6 lies beyond the end: the list grows to 7 and the slots skipped on the way remain
    // null.
    params.SetParameter(6, std::move(fresh));
    QCOMPARE(params.Count(), 7);
    QCOMPARE(params[6].Value, "stored");
    QVERIFY(params.Slot(5) == nullptr);

    params.Clear();
    QCOMPARE(params.Count(), 0);
}

void TestTrpcb::paramsAssign() {
    TParams source;
    source[0].PType = TParamType::list;
    source[0].Mult["b"] = "2";
    source[0].Mult["a"] = "1";
    source[2].PType = TParamType::stream;
    source[2].Value = "s";
    TParams copy;
    // Makes the target longer than the source, so Assign has to shrink it from 6 to 3.
    copy[5].Value = "old";
    copy.Assign(source);
    QCOMPARE(copy.Count(), 3);
    QCOMPARE(copy[0].PType, TParamType::list);
    QCOMPARE(copy[0].Mult.First(), "b");
    QCOMPARE(QString(copy[0].Mult["a"]), "1");
    QCOMPARE(copy[1].PType, TParamType::undefined);
    QCOMPARE(copy[2].Value, "s");
    // The copy has records and lists of its own, so a later change to the source does not reach
    // it.
    source[0].Mult["a"] = "changed";
    QCOMPARE(QString(copy[0].Mult["a"]), "1");
}

void TestTrpcb::paramsLimit() {
    TParams params;
    // The highest valid index. Using it alone brings the count to 65535, since the count is the
    // highest index plus one.
    QCOMPARE(params[65534].PType, TParamType::undefined);
    QCOMPARE(params.Count(), 65535);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, params[65535]);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, params[-1]);
}

void TestTrpcb::resultLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF, final break") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("no final break") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("lone LF and CR") << "a\nb\rc" << QStringList{"a", "b", "c"};
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("CR CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("one CR after many LF") << "a\nb\nc\r\nd\re\n" << QStringList{"a", "b", "c", "d", "e"};
    // A break ends a line and does not start another: four breaks give four lines, the last one
    // empty, and no fifth.
    QTest::newRow("empty lines kept") << "\r\n\r\nx\r\n\r\n" << QStringList{"", "", "x", ""};
    QTest::newRow("one value") << "1" << QStringList{"1"};
    // No text gives no lines, whereas a single break gives one empty line.
    QTest::newRow("empty text") << "" << QStringList{};
    QTest::newRow("only a break") << "\r\n" << QStringList{""};
}

void TestTrpcb::resultLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(ResultLines(text), lines);
}

QTEST_APPLESS_MAIN(TestTrpcb)
#include "tst_trpcb.moc"
