#include "WireCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <optional>

namespace Wire {

namespace {

QByteArray &codePageName() {
    static QByteArray name = "windows-1252";
    return name;
}

using CharTable = std::array<char16_t, 256>;

// Every byte of a single-byte code page is one character, so answers, which can be large, are
// decoded through a table instead of a converter.
std::optional<CharTable> tableOf(const QByteArray &name) {
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return std::nullopt;
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QString chars = decoder.decode(all);
    if (decoder.hasError() || chars.size() != 256)
        return std::nullopt;
    CharTable table;
    for (int i = 0; i < 256; ++i)
        table[i] = chars[i].unicode();
    return table;
}

CharTable &charTable() {
    static CharTable table = *tableOf(codePageName());
    return table;
}

constexpr char16_t Substitute = 0x1a;

// The converter marks a character the code page lacks with the control byte 26; the workstation's
// own conversion writes "?" there, which is what servers are used to storing.
QByteArray encodeChars(const QString &text) {
    QStringEncoder encoder(codePageName().constData());
    return encoder.encode(text);
}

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
    if (params.isEmpty())
        out += "4f";
}

} // namespace

QByteArray toWire(const QString &text) {
    QByteArray bytes = encodeChars(text);
    const qsizetype given = text.count(QChar(Substitute));
    if (bytes.count(char(Substitute)) == given)
        return bytes;
    if (given == 0)
        return bytes.replace(char(Substitute), '?');
    // Rare: the text itself holds byte 26, so tell substitutes apart character by character.
    QByteArray out;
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
    QString text;
    appendFromWire(text, bytes);
    return text;
}

void appendFromWire(QString &text, QByteArrayView bytes) {
    const qsizetype start = text.size();
    if (text.capacity() < start + bytes.size())
        text.reserve(qMax(start + bytes.size(), 2 * text.capacity()));
    text.resize(start + bytes.size());
    char16_t *out = reinterpret_cast<char16_t *>(text.data()) + start;
    const CharTable &table = charTable();
    for (const char c : bytes)
        *out++ = table[quint8(c)];
}

bool setCodePage(const QByteArray &name) {
    // Only a code page where every byte is one character keeps lengths and the control bytes
    // of the format intact.
    const std::optional<CharTable> table = tableOf(name);
    if (!table)
        return false;
    QStringEncoder encoder(name.constData());
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    if (!encoder.isValid() || encoder.encode(QStringView(table->data(), 256)) != all)
        return false;
    codePageName() = name;
    charTable() = *table;
    return true;
}

QByteArray codePage() {
    return codePageName();
}

PackError::PackError(const QString &message) : std::runtime_error(message.toStdString()) {}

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
