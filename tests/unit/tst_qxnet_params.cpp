/*
 * Checks how call arguments of many C++ types become parameter slots. SetRpcParams fills a
 * TParams, described flattens it into lines, and the tests compare those. The rows of
 * setParam_data hold a function that makes the arguments; setParam calls it and expects either the
 * lines or the text of a std::invalid_argument. Two further tests cover refilling a used TParams
 * and a workstation with a decimal comma.
 */
#include "QXNetArgs.h"
#include "WorkstationLocale.h"

#include <QObject>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace {

// What the broker would send: one line per slot, list entries indented below it.
QStringList described(const TParams &params) {
    // Indexed by the integer value of PType, so the names must stand in the order of that
    // enumeration.
    static const char *const kinds[] = {"literal", "reference", "list",     "global",
                                        "empty",   "stream",    "undefined"};
    QStringList lines;
    for (int i = 0; i < params.Count(); ++i) {
        const TParamRecord *param = params.Slot(i);
        // A slot can be counted and still hold no parameter; it gets its own line so that later
        // positions stay visible.
        if (!param) {
            lines << QStringLiteral("(no parameter)");
            continue;
        }
        lines << QString::fromLatin1(kinds[int(param->PType)]) + u'=' + param->Value;
        for (int p = 0; p < param->Mult.Count(); ++p)
            lines << QStringLiteral("  ") + param->Mult.Subscript(p) + u'=' +
                         param->Mult.Get(param->Mult.Subscript(p));
    }
    return lines;
}

using ArgsMaker = std::function<TRpcArgs()>;

} // namespace

// Lets the test data table store the type. It stands outside the unnamed namespace because it
// specialises a Qt template.
Q_DECLARE_METATYPE(ArgsMaker)

class TestQXNetParams : public QObject {
    Q_OBJECT
private slots:
    void setParam_data();
    void setParam();
    void previousParametersGo();
    void floatsKeepThePointOnADecimalCommaWorkstation();
};

void TestQXNetParams::setParam_data() {
    QTest::addColumn<ArgsMaker>("args");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("error");

    // Static, because the rows run after this function has returned and the lambdas use these
    // without capturing them.
    static QObject object;
    static int notText = 0;
    static const char pointedText[] = "\001XYZ";
    const char *pointer = pointedText;

    QTest::newRow("text, integer, Boolean") << ArgsMaker([] {
        return TRpcArgs{"a", 5, true};
    }) << QStringList{"literal=a", "literal=5", "literal=1"}
                                            << QString();
    QTest::newRow("false, negative, 64-bit") << ArgsMaker([] {
        return TRpcArgs{false, -7, qint64(1) << 40};
    }) << QStringList{"literal=0", "literal=-7", "literal=1099511627776"}
                                             << QString();
    QTest::newRow("8-bit and 16-bit characters")
        << ArgsMaker([] {
               // '\xe9' is a single byte and is read as Latin-1, giving the same character as the
               // 16-bit one after it.
               return TRpcArgs{'x', '\xe9', u'\u00e9', QChar(u'\u20ac')};
           })
        << QStringList{"literal=x", QStringLiteral("literal=\u00e9"), QStringLiteral("literal=\u00e9"),
                       QStringLiteral("literal=\u20ac")}
        << QString();
    QTest::newRow("characters with code 0") << ArgsMaker([] {
        return TRpcArgs{'\0', QChar(0)};
    }) << QStringList{"literal=", "literal="}
                                            << QString();
    // -1e-14 loses its sign as well. The next row keeps 1e-13, so the cut-off lies between the
    // two.
    QTest::newRow("tiny floats are 0") << ArgsMaker([] {
        return TRpcArgs{0.00000000000001, -1e-14, 0.0};
    }) << QStringList{"literal=0", "literal=0", "literal=0"}
                                       << QString();
    // The sum is stored as 0.30000000000000004 and must come out rounded to 0.3. Exponents carry
    // no plus sign or leading zeros; 0.00001 is still written out, 1.5e-7 is not.
    QTest::newRow("floats in general format") << ArgsMaker([] {
        return TRpcArgs{2.5, 0.1 + 0.2, 1e-13, 0.00001, 0.0001, 1.5e-7, 1e20, 123456789012345.0};
    }) << QStringList{"literal=2.5",    "literal=0.3",    "literal=1E-13", "literal=0.00001",
                      "literal=0.0001", "literal=1.5E-7", "literal=1E20",  "literal=123456789012345"}
                                              << QString();
    QTest::newRow("reference marker") << ArgsMaker([] {
        return TRpcArgs{QString(ReferenceMarker) + "XYZ", "\001ABC", std::string("\001DEF")};
    }) << QStringList{"reference=XYZ", "reference=ABC", "reference=DEF"}
                                      << QString();
    // Unlike the string literal in the row above, a const char pointer keeps \001 as the first
    // character of its value.
    QTest::newRow("pointer to text is always a literal")
        << ArgsMaker([pointer] { return TRpcArgs{pointer}; }) << QStringList{"literal=\001XYZ"} << QString();
    QTest::newRow("string list") << ArgsMaker([] {
        return TRpcArgs{"7", QStringList{"A", "B"}};
    }) << QStringList{"literal=7", "list=", "  1=A", "  2=B"}
                                 << QString();
    QTest::newRow("empty string list")
        << ArgsMaker([] { return TRpcArgs{QStringList{}}; }) << QStringList{"list="} << QString();
    QTest::newRow("named list keeps its subscripts and their order") << ArgsMaker([] {
        return TRpcArgs{TNamedList{{"\"TEXT\",1,0", "line"}, {"B", "2"}, {"A", "1"}}, "after"};
    }) << QStringList{"list=", "  \"TEXT\",1,0=line", "  B=2", "  A=1", "literal=after"}
                                                                     << QString();
    // Subscripts match without regard to case: A finds a, which keeps its spelling and first place
    // and takes the value 3.
    QTest::newRow("named list: a repeated subscript takes the later value") << ArgsMaker([] {
        return TRpcArgs{TNamedList{{"a", "1"}, {"B", "2"}, {"A", "3"}}};
    }) << QStringList{"list=", "  a=3", "  B=2"} << QString();
    QTest::newRow("named list: values are never references") << ArgsMaker([] {
        return TRpcArgs{TNamedList{{"1", "\001X"}}};
    }) << QStringList{"list=", "  1=\001X"} << QString();
    QTest::newRow("empty named list")
        << ArgsMaker([] { return TRpcArgs{TNamedList{}}; }) << QStringList{"list="} << QString();
    QTest::newRow("no arguments") << ArgsMaker([] { return TRpcArgs{}; }) << QStringList{} << QString();
    QTest::newRow("one null sends nothing")
        << ArgsMaker([] { return TRpcArgs{nullptr}; }) << QStringList{} << QString();
    // The null empties the slots up to and including its own, but the position still moves on: a
    // was slot 0, the null is slot 1, so b lands in slot 2.
    QTest::newRow("null clears what came before") << ArgsMaker([] {
        return TRpcArgs{"a", static_cast<const int *>(nullptr), "b"};
    }) << QStringList{"(no parameter)", "(no parameter)", "literal=b"}
                                                  << QString();
    // A QObject pointer is accepted as an empty literal, where the int pointer in the next row
    // raises an error.
    QTest::newRow("other object") << ArgsMaker([] {
        return TRpcArgs{"a", &object};
    }) << QStringList{"literal=a", "literal="}
                                  << QString();
    QTest::newRow("bad pointer") << ArgsMaker([] {
        return TRpcArgs{"a", &notText};
    }) << QStringList{} << QString("Pointer type must be nil.");
    QTest::newRow("unsupported kind") << ArgsMaker([] {
        return TRpcArgs{"a", QVariant(1)};
    }) << QStringList{}
                                      << QString("RPC: QXAM TEST Unable to pass parameter type %1 to Broker.")
                                             .arg(int(TRpcArg::Kind::Variant));
}

void TestQXNetParams::setParam() {
    QFETCH(ArgsMaker, args);
    QFETCH(QStringList, expected);
    QFETCH(QString, error);
    TParams params;
    try {
        // args() runs inside the try, so an exception thrown while the arguments are built is
        // compared too.
        SetRpcParams("QXAM TEST", args(), params);
        QVERIFY2(error.isEmpty(), "no error was raised");
        QCOMPARE(described(params), expected);
    } catch (const std::invalid_argument &e) {
        // On a row that expects no error this compares with an empty text and fails.
        QCOMPARE(QString::fromUtf8(e.what()), error);
    }
}

void TestQXNetParams::previousParametersGo() {
    TParams params;
    // Leaves a list in slot 0 and a literal in slot 1, so the next call must both replace the
    // first and remove the second.
    SetRpcParams("X", {QStringList{"A", "B", "C"}, "b"}, params);
    SetRpcParams("X", {"z"}, params);
    QCOMPARE(described(params), QStringList{"literal=z"});
}

// What a number sent to the server says must not depend on how the sending workstation writes it.
void TestQXNetParams::floatsKeepThePointOnADecimalCommaWorkstation() {
    // Held in a named variable so that it lives through the conversion; a temporary would be
    // destroyed at the end of this statement.
    const WorkstationLocale workstation(WorkstationLocale::decimalComma());
    TParams params;
    SetRpcParams("QXAM TEST", TRpcArgs{2.5, 1.5e-7, 1234.5}, params);
    QCOMPARE(described(params), (QStringList{"literal=2.5", "literal=1.5E-7", "literal=1234.5"}));
}

QTEST_APPLESS_MAIN(TestQXNetParams)
#include "tst_qxnet_params.moc"
