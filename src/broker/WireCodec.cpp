#include "WireCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Wire {

namespace {

// windows-1252 wherever Qt converts it by name. A Qt built without ICU, as the Windows build is,
// converts by name no code page but the workstation's own ANSI one ("Locale"), which on a Windows
// workstation is the code page the wire carries.
QByteArray &codePageName() {
    static QByteArray name = QStringDecoder("windows-1252").isValid() ? "windows-1252" : "Locale";
    return name;
}

struct CharTable {
    std::array<char16_t, 256> chars;
    // The bytes below 128 are ASCII in both directions, as in nearly every code page in use; text
    // made of them converts without the table or the converter.
    bool asciiSame = false;
};

QByteArray everyByte() {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    return all;
}

// Every byte of a single-byte code page is one character, so answers, which can be large, are
// decoded through a table instead of a converter.
std::optional<CharTable> tableOf(const QByteArray &name) {
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return std::nullopt;
    const QByteArray all = everyByte();
    const QString chars = decoder.decode(all);
    // A multi-byte code page such as UTF-8 ends here: its bytes above 127 are not characters on
    // their own, so decoding all 256 fails or gives a different count.
    if (decoder.hasError() || chars.size() != 256)
        return std::nullopt;
    CharTable table;
    for (int i = 0; i < 256; ++i)
        table.chars[i] = chars[i].unicode();
    QStringEncoder encoder(name.constData());
    table.asciiSame = encoder.isValid() &&
                      QStringView(chars).first(128) == QLatin1StringView(all.first(128)) &&
                      encoder.encode(QStringView(chars).first(128)) == all.first(128);
    return table;
}

CharTable &charTable() {
    static CharTable table = *tableOf(codePageName());
    return table;
}

bool isAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

constexpr char16_t Substitute = 0x1a;

// The converter marks a character the code page lacks with the control byte 26; the workstation's
// own conversion writes "?" there, which is what servers are used to storing.
QByteArray encodeChars(const QString &text) {
    QStringEncoder encoder(codePageName().constData());
    return encoder.encode(text);
}

// A section is '5', then for each parameter its kind digit, its fields and a closing 'f'. One
// literal "AB" becomes "50002ABf".
void appendSection(QByteArray &out, const QList<Param> &params) {
    out += '5';
    for (const Param &p : params) {
        out += char('0' + int(p.kind));
        switch (p.kind) {
        case ParamKind::Literal:
        case ParamKind::Reference:
        case ParamKind::Stream:
            out += lPack(toWire(p.value));
            break;
        case ParamKind::List:
        case ParamKind::Global:
            // A list without entries still sends one empty field, so a section holding only such a
            // list is "52000f"; RequestDecoder reads that form back as no entries.
            if (p.entries.isEmpty())
                out += lPack({});
            for (qsizetype i = 0; i < p.entries.size(); ++i) {
                if (i > 0)
                    out += 't';
                const Entry &e = p.entries[i];
                out += lPack(toWire(e.subscript));
                out += lPack(toWire(e.value.isEmpty() ? EmptyEntryValue : e.value));
            }
            break;
        case ParamKind::Empty:
            break;
        }
        out += 'f';
    }
    // A call without parameters sends a single Empty one, since RequestDecoder refuses a section
    // that ends before its first parameter.
    if (params.isEmpty())
        out += "4f";
}

} // namespace

// Most bytes of an answer are below 128, which in the usual code pages are ASCII: those are
// widened sixteen at a time, and only the bytes above 127 are looked up.
void fromWireInto(char16_t *out, QByteArrayView bytes) {
    const CharTable &table = charTable();
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    if (table.asciiSame) {
        const __m128i zero = _mm_setzero_si128();
        // Only full blocks of sixteen are taken here; the loop below finishes the remaining 0 to
        // 15 bytes, or does everything when the table does not keep ASCII.
        for (; i + 16 <= n; i += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(chunk, zero));
            // The mask has one bit for each byte above 127, and high &= high - 1 clears the lowest
            // set bit. A mask of 0x24 therefore visits k = i + 2 and then k = i + 5, replacing
            // what the widening wrote there.
            for (uint high = uint(_mm_movemask_epi8(chunk)); high != 0; high &= high - 1) {
                const qsizetype k = i + qCountTrailingZeroBits(high);
                out[k] = table.chars[in[k]];
            }
        }
    }
#endif
    for (; i < n; ++i)
        out[i] = table.chars[in[i]];
}

QByteArray toWire(const QString &text) {
    if (charTable().asciiSame && isAscii(text))
        return text.toLatin1();
    QByteArray bytes = encodeChars(text);
    // Byte 26 in the result is either from the text itself or a substitute. Equal counts mean
    // nothing was substituted; with none in the text, each one is a substitute.
    const qsizetype given = text.count(QChar(Substitute));
    if (bytes.count(char(Substitute)) == given)
        return bytes;
    if (given == 0)
        return bytes.replace(char(Substitute), '?');
    // Rare: the text itself holds byte 26, so tell substitutes apart character by character.
    QByteArray out;
    // A surrogate pair is one character, so both halves are encoded together.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        QByteArray b = encodeChars(ch);
        if (ch != QChar(Substitute))
            b.replace(char(Substitute), '?');
        out += b;
        i += n - 1;
    }
    return out;
}

QString fromWire(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return {};
    QString text(bytes.size(), Qt::Uninitialized);
    fromWireInto(reinterpret_cast<char16_t *>(text.data()), bytes);
    return text;
}

void appendFromWire(QString &text, QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    const qsizetype start = text.size();
    text.resize(start + bytes.size()); // grows geometrically
    fromWireInto(reinterpret_cast<char16_t *>(text.data()) + start, bytes);
}

bool setCodePage(const QByteArray &name) {
    // Only a code page where every byte is one character keeps lengths and the control bytes
    // of the format intact.
    const std::optional<CharTable> table = tableOf(name);
    if (!table)
        return false;
    // The table's characters must encode back to the 256 original bytes. Two bytes decoding to one
    // character fail here, as only one of them could come back.
    QStringEncoder encoder(name.constData());
    if (!encoder.isValid() || encoder.encode(QStringView(table->chars.data(), 256)) != everyByte())
        return false;
    // The name goes first: if charTable() has not run yet, its first call builds from this name,
    // which has just passed the checks.
    codePageName() = name;
    charTable() = *table;
    return true;
}

QByteArray codePage() {
    return codePageName();
}

bool inCodePage(char32_t character) {
    const CharTable &table = charTable();
    if (character < 0x80 && table.asciiSame)
        return true;
    return std::find(table.chars.begin(), table.chars.end(), character) != table.chars.end();
}

PackError::PackError(const QString &message) : std::runtime_error(message.toStdString()) {}

// Three digits limit the field to 999 bytes: 999 gives "999", while 1000 needs a fourth digit and
// throws. Empty input gives "000".
QByteArray lPack(const QByteArray &bytes) {
    const QByteArray length = QByteArray::number(bytes.size());
    if (length.size() > CountWidth)
        throw PackError(QStringLiteral("In generation of message to server, call to LPack where Length of "
                                       "string of %1 chars exceeds number of chars for output length (%2)")
                            .arg(length.size())
                            .arg(CountWidth));
    return length.rightJustified(CountWidth, '0') + bytes;
}

QByteArray sPack(const QByteArray &bytes) {
    if (bytes.size() > 255)
        throw PackError(QStringLiteral("In generation of message to server, call to SPack with Length of "
                                       "string of %1 chars which exceeds max of 255 chars")
                            .arg(bytes.size()));
    return char(bytes.size()) + bytes;
}

QByteArray encodeCall(const QString &rpcVersion, const QString &rpcName, const QList<Param> &params) {
    QByteArray out = "[RLQ]11302";
    out += sPack(toWire(rpcVersion));
    out += sPack(toWire(rpcName));
    appendSection(out, params);
    out += EndOfMessage;
    return out;
}

QByteArray encodeCommand(const QString &name, const QList<Param> &params) {
    QByteArray out = "[RLQ]10304";
    out += sPack(toWire(name));
    if (!params.isEmpty())
        appendSection(out, params);
    out += EndOfMessage;
    return out;
}

QByteArray encodeConnect(const QString &localAddress, const QString &workstationName) {
    return encodeCommand(QStringLiteral("TCPConnect"), {{ParamKind::Literal, localAddress, {}},
                                                        {ParamKind::Literal, QStringLiteral("0"), {}},
                                                        {ParamKind::Literal, workstationName, {}}});
}

QByteArray encodeDisconnect() {
    return encodeCommand(QStringLiteral("#BYE#"), {});
}

// Only the data is searched for the end byte, because AnswerDecoder ends the data at the first
// one; the two leading texts are read by length and may hold it.
QByteArray encodeAnswer(const QString &security, const QString &application, const QString &data) {
    const QByteArray body = toWire(data);
    if (body.contains(EndOfMessage))
        throw PackError(QStringLiteral("Answer data holds the end-of-message byte"));
    return sPack(toWire(security)) + sPack(toWire(application)) + body + EndOfMessage;
}

QByteArray encodeServerError(const QString &message) {
    return encodeAnswer({}, {}, QChar(u'\x18') + message);
}

} // namespace Wire
