/*
 * Turns the command line of anticoag-rpc into a checked RpcInvocation and its PARAM texts into
 * broker parameters. ParseRpcCommandLine sorts options, procedure name and parameters but keeps
 * the parameters as raw text; FillParam later interprets one of them for one slot, decoding the
 * %XX escapes through DecodeArgumentText. Failures come back as an empty or false result with a
 * reason in error, and nothing is thrown or printed here.
 */
#include "RpcArguments.h"

#include "WireCodec.h"

namespace {

// The raw string is shown as it stands, line breaks included. Its option names, parameter kinds
// and escape rules are matched by hand in the functions below, so a change there needs one here.
const QString Help = QStringLiteral(R"(Usage: anticoag-rpc --server HOST --port PORT [OPTIONS] NAME [PARAM...]

Connects to the clinical server, signs on, opens the application context if one is named,
calls the remote procedure NAME once, writes the data part of its answer to standard output
unchanged and ends the session. On a broker error it writes the message, its code and mnemonic
to standard error and exits with 1 (a refused sign-on gives the reason); a command line it
cannot use exits with 2.

The access and verify codes come from the environment variable ANTICOAG_AV, written
"access;verify", or are asked for on the terminal without echo. They are never taken from the
command line, where other users of the workstation could read them. Without ANTICOAG_AV, a
workstation whose single-sign-on token service is set up signs on with its token instead.

  --server HOST       server name or address
  --port PORT         listener port (the usual one is 9200)
  --context NAME      application context to open before the call
  --division STATION  station number of the division to work in, for a user with several
                      (without it a terminal asks; elsewhere the sign-on fails)
  --no-sign-on        send the call on a fresh session without signing on (wire checks)
  --rpc-version V     remote procedure version sent with the call (default 0)
  --log               write the call's entry of the call log (name, time, duration, parameters
                      and result lines; signature codes masked) to standard error
  --help              this text

One PARAM per parameter slot, in order:
  literal:TEXT        a literal value
  reference:TEXT      a reference, resolved by the server
  stream:TEXT         a stream value
  empty               a parameter without a value
  undefined           a slot left unfilled (nothing is sent for it)
  list:SUB=VALUE,...  a subscripted list; values may be empty, "list:" has no entries
  global:SUB=VALUE,...  the same, sent as a global

Inside TEXT, SUB and VALUE, %XX (two hexadecimal digits) stands for the byte XX of the
server's code page: write a comma as %2C, an equals sign as %3D and a percent sign as %25.
Example: anticoag-rpc --server 127.0.0.1 --port 9200 "QXAM PATIENT" literal:123
)");

bool isHex(QChar c) {
    return c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

QString RpcUsage() {
    return Help;
}

// Decodes "a%2Cb" to "a,b". The first bad escape ends the decoding with a reason in error; on
// success error is left untouched.
std::optional<QString> DecodeArgumentText(const QString &text, QString &error) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%2C" has size 3 and passes at i = 0, while "%2"
        // has size 2 and is refused before text[i + 2] is read.
        if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) {
            error = QStringLiteral(
                "\"%\" must be followed by two hexadecimal digits (write %25 for a percent sign)");
            return std::nullopt;
        }
        // The byte goes through the wire codec rather than straight into a QChar, so values above
        // 7F become the characters of the server's code page. For "%2C" the byte is 44, the comma.
        out += Wire::fromWire(QByteArray(1, char(text.mid(i + 1, 2).toInt(nullptr, 16))));
        // Skips the two digits; the loop's own increment moves past the percent sign.
        i += 2;
    }
    return out;
}

// Fills the slot at index from one PARAM text. On false the slot may already hold a type and some
// list entries, so the parameters should be discarded.
bool FillParam(const QString &argument, TParams &params, int index, QString &error) {
    if (argument == QLatin1String("undefined")) {
        (void)params[index];
        return true;
    }
    if (argument == QLatin1String("empty")) {
        params[index].PType = TParamType::empty;
        return true;
    }
    const qsizetype colon = argument.indexOf(u':');
    // Only the first colon separates, so "literal:a:b" has the value "a:b". Without a colon,
    // left(-1) returns the whole text, and the tests for colon > 0 below keep a bare "literal" or
    // "list" from being accepted.
    const QString kind = argument.left(colon);
    const QString rest = colon < 0 ? QString() : argument.mid(colon + 1);
    static const QHash<QString, TParamType> valueKinds = {{"literal", TParamType::literal},
                                                          {"reference", TParamType::reference},
                                                          {"stream", TParamType::stream}};
    if (colon > 0 && valueKinds.contains(kind)) {
        const std::optional<QString> value = DecodeArgumentText(rest, error);
        if (!value)
            return false;
        params[index].PType = valueKinds[kind];
        params[index].Value = *value;
        return true;
    }
    if (colon > 0 && (kind == QLatin1String("list") || kind == QLatin1String("global"))) {
        TParamRecord &record = params[index];
        record.PType = kind == QLatin1String("list") ? TParamType::list : TParamType::global;
        // Splitting an empty text yields one empty entry, which would fail for lack of an "=", so
        // "list:" has to return before the loop.
        if (rest.isEmpty())
            return true;
        // The text is split before it is decoded, so an escaped comma stays inside its value:
        // "list:1=a%2Cb,2=" gives subscript 1 the value "a,b" and subscript 2 an empty one.
        for (const QString &entry : rest.split(u',')) {
            // The first "=" ends the subscript, so a value may contain more of them unescaped:
            // "A=b=c" gives A the value "b=c".
            const qsizetype equals = entry.indexOf(u'=');
            if (equals < 0) {
                error = QStringLiteral("list entry \"%1\" has no \"=\"").arg(entry);
                return false;
            }
            const std::optional<QString> subscript = DecodeArgumentText(entry.left(equals), error);
            // The value is decoded only if the subscript was, so error keeps the first reason and
            // the single test below covers both.
            const std::optional<QString> value =
                subscript ? DecodeArgumentText(entry.mid(equals + 1), error) : std::nullopt;
            if (!value)
                return false;
            if (subscript->isEmpty()) {
                error = QStringLiteral("list entry \"%1\" has an empty subscript").arg(entry);
                return false;
            }
            // Compares decoded subscripts, so two spellings of the same one, plain and escaped,
            // are caught. Otherwise the later value would silently replace the earlier.
            if (record.Mult.Position(*subscript) >= 0) {
                error = QStringLiteral("subscript \"%1\" appears twice").arg(*subscript);
                return false;
            }
            record.Mult[*subscript] = *value;
        }
        return true;
    }
    error = QStringLiteral("\"%1\" is not a parameter (see --help)").arg(argument);
    return false;
}

// An empty result means one of two things: with error empty, help was asked for; with a text in
// it, the command line cannot be used. Options may stand before or after the procedure name, and a
// repeated option keeps its last value.
std::optional<RpcInvocation> ParseRpcCommandLine(const QStringList &arguments, QString &error) {
    RpcInvocation invocation;
    bool havePort = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // A leftover text in error would make the request for help look like a failure.
            error.clear();
            return std::nullopt;
        }
        if (a == QLatin1String("--no-sign-on")) {
            invocation.signOn = false;
            continue;
        }
        if (a == QLatin1String("--log")) {
            invocation.log = true;
            continue;
        }
        const bool takesValue = a == QLatin1String("--server") || a == QLatin1String("--port") ||
                                a == QLatin1String("--rpc-version") || a == QLatin1String("--context") ||
                                a == QLatin1String("--division");
        if (takesValue) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("%1 needs a value").arg(a);
                return std::nullopt;
            }
            // Takes the next argument whatever it looks like, so "--context --log" names a context
            // "--log" and does not switch on the log. The increment keeps the value from being
            // read again as an argument.
            const QString value = arguments[++i];
            if (a == QLatin1String("--server")) {
                invocation.server = value;
            } else if (a == QLatin1String("--rpc-version")) {
                invocation.rpcVersion = value;
            } else if (a == QLatin1String("--context")) {
                invocation.context = value;
            } else if (a == QLatin1String("--division")) {
                invocation.division = value;
            } else {
                bool ok = false;
                const uint port = value.toUInt(&ok);
                // The range is tested before the cast to quint16, where 65536 would wrap round to
                // 0.
                if (!ok || port == 0 || port > 65535) {
                    error = QStringLiteral("--port needs a number from 1 to 65535, not \"%1\"").arg(value);
                    return std::nullopt;
                }
                invocation.port = quint16(port);
                havePort = true;
            }
            continue;
        }
        // Only before the name is an unknown "--" argument an option error; after it, the text is
        // kept as a parameter and left for FillParam to judge.
        if (a.startsWith(QLatin1String("--")) && invocation.rpcName.isEmpty()) {
            error = QStringLiteral("unknown option %1").arg(a);
            return std::nullopt;
        }
        if (invocation.rpcName.isEmpty())
            invocation.rpcName = a;
        else
            invocation.params << a;
    }
    // Checked after the loop because the order of arguments is free. An empty server or name
    // counts as not given.
    if (invocation.server.isEmpty() || !havePort || invocation.rpcName.isEmpty()) {
        error = QStringLiteral("--server, --port and the remote procedure name are required");
        return std::nullopt;
    }
    // Opening a context and choosing a division both belong to a signed-on session, so the
    // combination is refused rather than ignored.
    if (!invocation.signOn && (!invocation.context.isEmpty() || !invocation.division.isEmpty())) {
        error = QStringLiteral("--context and --division need a sign-on; leave out --no-sign-on");
        return std::nullopt;
    }
    // Only a signed-on call goes through the call layer, which keeps the log.
    if (!invocation.signOn && invocation.log) {
        error = QStringLiteral("--log needs a sign-on; leave out --no-sign-on");
        return std::nullopt;
    }
    // Undefined slots count too, since each PARAM takes up a slot whether or not anything is sent
    // for it.
    if (invocation.params.size() > Wire::MaxCount) {
        error = QStringLiteral("more than %1 parameters").arg(Wire::MaxCount);
        return std::nullopt;
    }
    return invocation;
}
