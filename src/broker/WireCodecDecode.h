// Push decoders of the wire format: feed bytes as they arrive, in pieces of any size; a whole
// message comes out when it is complete. Every length is checked against the limits and against
// what arrived before anything is kept for it. An error is sticky until reset().
#pragma once

#include "WireCodec.h"
#include "WireLines.h"

namespace Wire {

enum class DecodeStatus { NeedMore, Complete, Error };

enum class DecodeErrorKind {
    None,
    BadHeader,    // the message does not start as this format's messages do
    BadLength,    // a length field that is not a number
    BadStructure, // a marker or terminator missing or out of place
    TooLarge,     // more parameters, entries or bytes than the limits allow
};

struct DecodeError {
    DecodeErrorKind kind = DecodeErrorKind::None;
    QString text;
};

// --- answers (client side) -------------------------------------------------------------------
// How the data of an answer is handed over: as one text, or already cut into lines as it
// arrived, which spares a large answer a second pass and a second copy.
enum class DataForm { Text, Lines };

struct Answer {
    QString security;
    QString application;
    // Without the end byte. With DataForm::Lines only an error from the server, which must reach
    // the caller whole, is text here; anything else is in lines.
    QString data;
    QStringList lines;
};

class AnswerDecoder {
public:
    // maxDataBytes 0: no limit on the size of the data.
    explicit AnswerDecoder(qint64 maxDataBytes = 0);

    // Takes bytes up to the end of one answer and returns how many it used; bytes past the end
    // byte are left to the caller. Nothing is used once the answer is complete or has failed.
    qsizetype feed(QByteArrayView bytes);
    DecodeStatus status() const { return FStatus; }
    const DecodeError &error() const { return FError; }
    // True while the next byte expected is the length of the security or application part.
    bool atLengthByte() const;
    enum class Part { Security, Application, Data, Complete };
    // The part being read; Complete also after an error.
    Part part() const;
    // The complete answer; the decoder starts over for the next one, as text.
    Answer take();
    // Starts over, the next answer's data to be kept in the given form.
    void reset(DataForm form = DataForm::Text);

private:
    enum class Stage { SecurityLength, Security, ApplicationLength, Application, Data, Done };
    qsizetype fail(DecodeErrorKind kind, const QString &text);
    void startData();
    void feedData(QByteArrayView bytes);

    qint64 FMaxDataBytes;
    Stage FStage = Stage::SecurityLength;
    DecodeStatus FStatus = DecodeStatus::NeedMore;
    DecodeError FError;
    int FPartLength = 0;
    QByteArray FSecurity, FApplication;
    DataForm FForm = DataForm::Text;
    qint64 FDataBytes = 0;
    QString FData; // decoded as it arrives: answers can be large
    WireLines FLines;
    // The buffer of the last answer taken. Once its holder has let it go, the next answer is
    // decoded into it: answers of a similar large size would otherwise fault in fresh memory
    // page by page.
    QString FReusable;
};

// --- requests (server side) ------------------------------------------------------------------
struct Request {
    bool isCommand = false; // connect and disconnect commands; otherwise a remote procedure call
    QString name;           // command or remote procedure name
    QString version;        // remote procedure version; empty for a command
    // In order. A call without parameters is sent as one empty parameter, and arrives as such.
    QList<Param> params;
    bool operator==(const Request &) const = default;
};

struct RequestLimits {
    qsizetype maxRequestBytes = 16 * 1024 * 1024;
    int maxParams = MaxCount;
    int maxEntries = MaxCount;
};

class RequestDecoder {
public:
    explicit RequestDecoder(RequestLimits limits = {});

    // Appends bytes; status() tells whether a request is ready. Bytes past a complete request stay
    // buffered for the next one.
    DecodeStatus feed(QByteArrayView bytes);
    DecodeStatus status() const { return FStatus; }
    const DecodeError &error() const { return FError; }
    // The complete request; decoding goes on with any buffered bytes.
    Request take();
    void reset();
    // Whether some bytes of a request that is not complete yet have arrived.
    bool midRequest() const {
        return FStatus == DecodeStatus::NeedMore && (FStage != Stage::Header || FPos < FBuffer.size());
    }

private:
    enum class Stage {
        Header,
        Version,
        Name,
        SectionOrEnd,
        KindOrEnd,
        Value,
        ValueEnd,
        Subscript,
        EntryValueOrEnd,
        EntryValue,
        EntryEnd,
        Done
    };
    void run();
    void fail(DecodeErrorKind kind, const QString &text);
    bool lPackAt(qsizetype &length); // false: not all bytes yet (or failed)
    void startParam(ParamKind kind);

    RequestLimits FLimits;
    QByteArray FBuffer;
    qsizetype FPos = 0;         // next unread byte of FBuffer
    qsizetype FRequestSize = 0; // bytes of the current request read so far
    Stage FStage = Stage::Header;
    DecodeStatus FStatus = DecodeStatus::NeedMore;
    DecodeError FError;
    Request FRequest;
    QString FSubscript;
};

} // namespace Wire
