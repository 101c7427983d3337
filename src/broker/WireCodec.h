// The broker's wire format in both directions, shared by the tool, the reference server and the
// fuzz targets. It knows no sockets: encoders turn text into message bytes, and the push decoders
// in WireCodecDecode.h take bytes as they arrive.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

namespace Wire {

// --- 8-bit code page -------------------------------------------------------------------------
// Everything on the wire is single-byte text in one code page (windows-1252 unless set
// otherwise). Both directions convert here, so a length always counts bytes of converted text.
QByteArray toWire(const QString &text);
QString fromWire(QByteArrayView bytes);
void appendFromWire(QString &text, QByteArrayView bytes);
// Into room for bytes.size() characters.
void fromWireInto(char16_t *out, QByteArrayView bytes);
// Chooses the code page by name (for example "ISO-8859-15"); false, and no change, when the
// name is not a known single-byte code page.
bool setCodePage(const QByteArray &name);
QByteArray codePage();
// Whether the code page has the character, so that it reaches the server as it was typed instead
// of as "?".
bool inCodePage(char32_t character);

// --- message model ---------------------------------------------------------------------------
// The kinds in their wire order; the position is the kind's code on the wire.
enum class ParamKind { Literal = 0, Reference = 1, List = 2, Global = 3, Empty = 4, Stream = 5 };

struct Entry {
    QString subscript;
    QString value;
    bool operator==(const Entry &) const = default;
};

struct Param {
    ParamKind kind = ParamKind::Empty;
    QString value;        // literal, reference, stream
    QList<Entry> entries; // list, global, in the order they are sent
    bool operator==(const Param &) const = default;
};

inline constexpr int CountWidth = 3; // digits of a long length field
inline constexpr int MaxCount = 65535;
inline constexpr char EndOfMessage = '\x04';
inline constexpr char ServerErrorMark = '\x18';
// An entry without a value travels as this one-character value, so the server sees it at all.
inline const QString EmptyEntryValue = QString(QChar(1));

// A packing limit broken while a message is built: a programming error of the caller, raised
// before anything is sent.
class PackError : public std::runtime_error {
public:
    explicit PackError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Long and short length-prefixed fields of already converted bytes.
QByteArray lPack(const QByteArray &bytes);
QByteArray sPack(const QByteArray &bytes);

// --- client to server ------------------------------------------------------------------------
QByteArray encodeCall(const QString &rpcVersion, const QString &rpcName, const QList<Param> &params);
// A command carries a parameter section only when it has parameters (connect does, "#BYE#" not).
QByteArray encodeCommand(const QString &name, const QList<Param> &params);
QByteArray encodeConnect(const QString &localAddress, const QString &workstationName);
QByteArray encodeDisconnect();

// --- server to client ------------------------------------------------------------------------
// Refuses a security or application text longer than 255 bytes and data holding the end byte,
// which the client could not read back intact.
QByteArray encodeAnswer(const QString &security, const QString &application, const QString &data);
QByteArray encodeServerError(const QString &message);

} // namespace Wire
