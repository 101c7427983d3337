/*
 * Turns the tagged arguments of a call into broker parameters, argument i going to slot i.
 * SetRpcParams empties the list, then lets the kind tag choose both the variant alternative to
 * read and the form to send. Each slot starts as a literal; a marked text turns it into a
 * reference and the two list kinds fill its Mult entries.
 */
#include "QXNetArgs.h"

#include "WireCodec.h"

#include <cmath>
#include <stdexcept>

namespace {

// Marked noreturn because the refusing cases in SetRpcParams end without a break.
[[noreturn]] void refuse(const QString &text) {
    throw std::invalid_argument(text.toStdString());
}

// The caller has already made the slot a literal, so only the marked case sets a type. QChar(1)
// followed by "ABC" becomes a reference to "ABC".
void setText(TParamRecord &param, const QString &text) {
    if (text.startsWith(ReferenceMarker)) {
        param.PType = TParamType::reference;
        param.Value = text.mid(1);
    } else {
        param.Value = text;
    }
}

void setList(TParamRecord &param, const QStringList &lines) {
    param.PType = TParamType::list;
    // Subscripts count from 1: the lines "a" and "b" are sent as "1"="a" and "2"="b". An empty
    // list is still a list, without entries.
    for (qsizetype i = 0; i < lines.size(); ++i)
        param.Mult.Set(QString::number(i + 1), lines[i]);
}

void setNamedList(TParamRecord &param, const TNamedList &entries) {
    param.PType = TParamType::list;
    for (const auto &[subscript, value] : entries)
        param.Mult.Set(subscript, value);
}

} // namespace

QString FloatParamText(double value) {
    if (std::fabs(value) < 1e-13)
        return QStringLiteral("0");
    // Fixed-point from 0.00001 up to 15 digits before the point, otherwise "1.5E-7" or "1E20";
    // 15 significant digits either way.
    QString text;
    const double magnitude = std::fabs(value);
    // The general format would already use an exponent in this range. Nineteen decimals keep 15
    // significant digits, as the first one stands at the fifth decimal; 0.00005 comes out with
    // trailing zeros, which are then cut.
    if (magnitude >= 1e-5 && magnitude < 1e-4) {
        text = QString::number(value, 'f', 19);
        while (text.endsWith(u'0'))
            text.chop(1);
    } else {
        text = QString::number(value, 'g', 15);
        const qsizetype e = text.indexOf(u'e');
        if (e >= 0) {
            const QString mantissa = text.left(e);
            // Reading the exponent as a number drops its plus sign and leading zeros: "1.5e-07"
            // gives -7 and so "1.5E-7", "1e+20" gives "1E20".
            const int exponent = text.mid(e + 1).toInt();
            text = mantissa + u'E' + QString::number(exponent);
        }
    }
    return text;
}

void SetRpcParams(const QString &rpcName, const TRpcArgs &args, TParams &params) {
    params.Clear();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const TRpcArg &arg = args[i];
        TParamRecord &param = params[int(i)];
        param.PType = TParamType::literal;
        switch (arg.kind()) {
        case TRpcArg::Kind::Integer:
        case TRpcArg::Kind::Int64:
            param.Value = QString::number(std::get<qint64>(arg.FValue));
            break;
        case TRpcArg::Kind::Boolean:
            param.Value = std::get<bool>(arg.FValue) ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case TRpcArg::Kind::Char: {
            const char c = std::get<char>(arg.FValue);
            // A NUL character is sent as an empty text, here and for a wide character.
            param.Value = c == 0 ? QString() : Wire::fromWire(QByteArrayView(&c, 1));
            break;
        }
        case TRpcArg::Kind::WideChar: {
            const QChar c = std::get<QChar>(arg.FValue);
            param.Value = c.isNull() ? QString() : QString(c);
            break;
        }
        case TRpcArg::Kind::Float:
            param.Value = FloatParamText(std::get<double>(arg.FValue));
            break;
        case TRpcArg::Kind::Text:
            setText(param, std::get<QString>(arg.FValue));
            break;
        case TRpcArg::Kind::TextPointer:
            // No marker check here: a leading QChar(1) stays part of the literal.
            param.Value = std::get<QString>(arg.FValue);
            break;
        case TRpcArg::Kind::StringList:
            setList(param, std::get<QStringList>(arg.FValue));
            break;
        case TRpcArg::Kind::NamedList:
            setNamedList(param, std::get<TNamedList>(arg.FValue));
            break;
        case TRpcArg::Kind::Object:
            // The object's slot is kept as an empty literal, so the arguments after it keep their
            // positions.
            param.Value.clear();
            break;
        case TRpcArg::Kind::Null:
            // A call written with one null argument sends no parameters at all.
            params.Clear();
            break;
        case TRpcArg::Kind::Pointer:
            refuse(QStringLiteral("Pointer type must be nil."));
        case TRpcArg::Kind::Variant:
            refuse(QStringLiteral("RPC: ") + rpcName + QStringLiteral(" Unable to pass parameter type ") +
                   QString::number(int(arg.kind())) + QStringLiteral(" to Broker."));
        }
    }
}
