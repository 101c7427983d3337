#include "WireCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Wire {

namespace {

QByteArray &codePageName() {
    static QByteArray name = "windows-1252";
    return name;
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
    QStringDecoder decoder(codePageName().constData());
    return decoder.decode(bytes);
}

bool setCodePage(const QByteArray &name) {
    QStringEncoder encoder(name.constData());
    QStringDecoder decoder(name.constData());
    if (!encoder.isValid() || !decoder.isValid())
        return false;
    // Only a code page where every byte is one character keeps lengths and the control bytes
    // of the format intact.
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QString chars = decoder.decode(all);
    if (decoder.hasError() || chars.size() != 256 || encoder.encode(chars) != all)
        return false;
    codePageName() = name;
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
