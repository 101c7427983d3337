// The argument list of a one-line remote call: tagged values, each of which becomes one broker
// parameter in its position, and their conversion into the broker's parameter list.
#pragma once

#include "Trpcb.h"

#include <QChar>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <cstddef>
#include <string>
#include <variant>

class QObject;
class TRpcArg;
using TRpcArgs = QList<TRpcArg>;

// A list parameter under subscripts of the caller's, such as ("\"TEXT\",1,0", "first line"), sent
// in the order given. Subscripts compare without regard to letter case: a repeated one takes the
// later value in the first one's place.
using TNamedList = QList<QPair<QString, QString>>;

class TRpcArg {
public:
    // The number of a kind is what a refused argument is reported with.
    enum class Kind {
        Integer,
        Int64,
        Boolean,
        Char,
        WideChar,
        Float,
        Text,
        TextPointer,
        StringList,
        Null,
        Pointer,
        Object,
        Variant,
        NamedList,
    };

    TRpcArg(std::nullptr_t) : FKind(Kind::Null) {}
    TRpcArg(bool value) : FKind(Kind::Boolean), FValue(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t> &&
             !std::same_as<T, unsigned long long> && !std::same_as<T, unsigned long>) TRpcArg(T value)
        : FKind(sizeof(T) < 8 ? Kind::Integer : Kind::Int64), FValue(qint64(value)) {}
    // One 8-bit character of the workstation's code page.
    TRpcArg(char value) : FKind(Kind::Char), FValue(value) {}
    TRpcArg(char16_t value) : FKind(Kind::WideChar), FValue(QChar(value)) {}
    TRpcArg(QChar value) : FKind(Kind::WideChar), FValue(value) {}
    TRpcArg(double value) : FKind(Kind::Float), FValue(value) {}
    // Texts. A string literal is a text too, so that a leading reference marker works in it.
    TRpcArg(const QString &value) : FKind(Kind::Text), FValue(value) {}
    TRpcArg(const std::string &value) : FKind(Kind::Text), FValue(QString::fromStdString(value)) {}
    template <std::size_t N>
    TRpcArg(const char (&value)[N]) : FKind(Kind::Text), FValue(QString::fromUtf8(value)) {}
    // A pointer to a NUL-terminated text: always a literal.
    template <typename P>
    requires std::same_as<P, const char *> || std::same_as<P, char *> TRpcArg(P value)
        : FKind(Kind::TextPointer), FValue(QString::fromUtf8(value)) {}
    // A list numbered from 1, one entry per line.
    TRpcArg(const QStringList &value) : FKind(Kind::StringList), FValue(value) {}
    TRpcArg(const TNamedList &value) : FKind(Kind::NamedList), FValue(value) {}
    // A null pointer of any type is the null argument; any other pointer is refused.
    TRpcArg(const void *value) : FKind(value ? Kind::Pointer : Kind::Null) {}
    TRpcArg(const QObject *) : FKind(Kind::Object) {}
    TRpcArg(const QVariant &value) : FKind(Kind::Variant), FValue(value) {}

    Kind kind() const { return FKind; }

private:
    friend void SetRpcParams(const QString &rpcName, const TRpcArgs &args, TParams &params);
    Kind FKind;
    std::variant<std::monostate, bool, qint64, char, QChar, double, QString, QStringList, QVariant,
                 TNamedList>
        FValue;
};

// Starts every reference parameter that a text argument carries.
inline constexpr QChar ReferenceMarker = QChar(1);

// Replaces params by args as a call of rpcName sends them (the name is only for the error text).
// Throws std::invalid_argument with "Pointer type must be nil." for a non-null pointer that is not
// a text, and with the "Unable to pass parameter type" text for a kind the broker cannot take.
void SetRpcParams(const QString &rpcName, const TRpcArgs &args, TParams &params);

// A number as a literal carries it: the general format with the record's decimal point whatever
// the workstation's, and nearly nothing as "0".
QString FloatParamText(double value);
