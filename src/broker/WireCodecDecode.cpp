/*
 * Turns bytes that arrive in pieces of any size back into answers and requests, each with its own
 * state machine that remembers its stage between calls. AnswerDecoder consumes input directly,
 * reports how much it used and stops at the end of one answer, leaving the rest to the caller.
 * RequestDecoder keeps input in its own buffer, so several requests may queue there. Both are fed
 * while they need more and hand out a finished message through take(), which readies them for the
 * next one. Once either has failed, feeding it more bytes changes nothing.
 */
#include "WireCodecDecode.h"

namespace Wire {

// --- answers ---------------------------------------------------------------------------------

AnswerDecoder::AnswerDecoder(qint64 maxDataBytes) : FMaxDataBytes(maxDataBytes) {}

bool AnswerDecoder::atLengthByte() const {
    return FStatus == DecodeStatus::NeedMore &&
           (FStage == Stage::SecurityLength || FStage == Stage::ApplicationLength);
}

AnswerDecoder::Part AnswerDecoder::part() const {
    if (FStatus != DecodeStatus::NeedMore)
        return Part::Complete;
    switch (FStage) {
    case Stage::SecurityLength:
    case Stage::Security:
        return Part::Security;
    case Stage::ApplicationLength:
    case Stage::Application:
        return Part::Application;
    case Stage::Data:
        return Part::Data;
    case Stage::Done:
        break;
    }
    return Part::Complete;
}

qsizetype AnswerDecoder::fail(DecodeErrorKind kind, const QString &text) {
    FStatus = DecodeStatus::Error;
    FError = {kind, text};
    return 0;
}

// Returns the number of bytes consumed. It stops right after the end byte, so a smaller count than
// given means that the remainder belongs to the next answer or that the decoder failed; a complete
// or failed decoder consumes nothing.
qsizetype AnswerDecoder::feed(QByteArrayView bytes) {
    qsizetype used = 0;
    while (FStatus == DecodeStatus::NeedMore && used < bytes.size()) {
        const QByteArrayView rest = bytes.sliced(used);
        switch (FStage) {
        case Stage::SecurityLength:
        case Stage::ApplicationLength:
            FPartLength = quint8(rest[0]);
            ++used;
            FStage = FStage == Stage::SecurityLength ? Stage::Security : Stage::Application;
            break;
        case Stage::Security:
        case Stage::Application: {
            QByteArray &part = FStage == Stage::Security ? FSecurity : FApplication;
            // The text may arrive over several calls: with a length of 10 and 4 bytes held, at
            // most 6 more are taken.
            const qsizetype n = qMin<qsizetype>(FPartLength - part.size(), rest.size());
            part += rest.first(n);
            used += n;
            break;
        }
        case Stage::Data: {
            const qsizetype end = rest.indexOf(EndOfMessage);
            const qsizetype n = end < 0 ? rest.size() : end;
            // Checked before the piece is stored. With a limit of 10 and 8 bytes already counted,
            // 2 more pass and 3 fail; the end byte is not counted, and a limit of 0 or less
            // switches the check off.
            if (FMaxDataBytes > 0 && FDataBytes + n > FMaxDataBytes)
                return used + fail(DecodeErrorKind::TooLarge,
                                   QStringLiteral("Answer data exceeds %1 bytes").arg(FMaxDataBytes));
            feedData(rest.first(n));
            used += n;
            if (end >= 0) {
                ++used;
                FStage = Stage::Done;
                FStatus = DecodeStatus::Complete;
            }
            break;
        }
        case Stage::Done:
            break;
        }
        // A part of length 0 is complete as soon as its length byte is read.
        if (FStage == Stage::Security && FSecurity.size() == FPartLength) {
            FStage = Stage::ApplicationLength;
        } else if (FStage == Stage::Application && FApplication.size() == FPartLength) {
            FStage = Stage::Data;
            startData();
        }
    }
    return used;
}

void AnswerDecoder::startData() {
    // FReusable shares its storage with the text last handed out by take(). Only when nobody else
    // holds that storage any more may it be overwritten; otherwise the decoder lets go of it and
    // fills a buffer of its own.
    if (FForm == DataForm::Text && FReusable.isDetached()) {
        FData = std::move(FReusable);
        FData.truncate(0); // keeps the capacity
    }
    FReusable = QString();
}

// The total is 0 only before the first non-empty piece, so the error mark counts as such only when
// it is the very first data byte; the same byte later on is ordinary data.
void AnswerDecoder::feedData(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    // An error from the server is one message, line breaks and all.
    if (FDataBytes == 0 && bytes[0] == ServerErrorMark)
        FForm = DataForm::Text;
    FDataBytes += bytes.size();
    if (FForm == DataForm::Lines)
        FLines.feed(bytes);
    else
        appendFromWire(FData, bytes);
}

Answer AnswerDecoder::take() {
    Answer answer{fromWire(FSecurity), fromWire(FApplication), std::move(FData), FLines.take()};
    // An answer far smaller than the buffer it was decoded into gives the room back: one large
    // answer must not stay pinned by every small one after it.
    if (answer.data.capacity() > 4 * answer.data.size() + 4096)
        answer.data.squeeze();
    // A copy that shares the storage and does not duplicate it, kept for startData() to recycle.
    // Squeezing comes first so that the smaller buffer is what gets kept.
    FReusable = answer.data;
    reset();
    return answer;
}

void AnswerDecoder::reset(DataForm form) {
    FStage = Stage::SecurityLength;
    FStatus = DecodeStatus::NeedMore;
    FError = {};
    FPartLength = 0;
    FSecurity.clear();
    FApplication.clear();
    FForm = form;
    FDataBytes = 0;
    FData.truncate(0);
    FLines.reset();
}

// --- requests --------------------------------------------------------------------------------

namespace {
const QByteArray Prefix = "[RLQ]";
const QByteArray CallHeader = "[RLQ]11302";
const QByteArray CommandHeader = "[RLQ]10304";
constexpr qsizetype HeaderSize = 10;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

RequestDecoder::RequestDecoder(RequestLimits limits) : FLimits(limits) {}

void RequestDecoder::fail(DecodeErrorKind kind, const QString &text) {
    FStatus = DecodeStatus::Error;
    FError = {kind, text};
}

// While a finished request waits for take(), new bytes are only queued, because FRequest still
// holds it. After an error they are dropped.
DecodeStatus RequestDecoder::feed(QByteArrayView bytes) {
    if (FStatus == DecodeStatus::Error)
        return FStatus;
    FBuffer += bytes;
    if (FStatus == DecodeStatus::NeedMore)
        run();
    return FStatus;
}

// Bytes queued behind the request are decoded at once, so the status may be Complete again on
// return. A caller has to look at it after each take and not wait for new input first.
Request RequestDecoder::take() {
    Request request = std::move(FRequest);
    FRequest = {};
    FStage = Stage::Header;
    FRequestSize = 0;
    if (FStatus == DecodeStatus::Complete) {
        FStatus = DecodeStatus::NeedMore;
        run();
    }
    return request;
}

// Clears an error, which take() does not; queued bytes go too, as there is no telling where the
// next request would start.
void RequestDecoder::reset() {
    FBuffer.clear();
    FPos = 0;
    FRequestSize = 0;
    FStage = Stage::Header;
    FStatus = DecodeStatus::NeedMore;
    FError = {};
    FRequest = {};
    FSubscript.clear();
}

// Reads a long length field at FPos; true with its value when the field and its bytes are all
// there. A field that is not three digits fails at once, without waiting for more.
bool RequestDecoder::lPackAt(qsizetype &length) {
    // False means one of two things: the status has turned to Error, or more bytes are needed.
    // FPos is not moved in either case, so the whole field is read anew on the next call.
    const qsizetype avail = FBuffer.size() - FPos;
    for (qsizetype i = 0; i < qMin<qsizetype>(avail, CountWidth); ++i) {
        if (!isDigit(FBuffer[FPos + i])) {
            fail(DecodeErrorKind::BadLength, QStringLiteral("Length field is not %1 digits").arg(CountWidth));
            return false;
        }
    }
    if (avail < CountWidth)
        return false;
    length = FBuffer.mid(FPos, CountWidth).toInt();
    return avail >= CountWidth + length;
}

void RequestDecoder::startParam(ParamKind kind) {
    if (FRequest.params.size() >= FLimits.maxParams) {
        fail(DecodeErrorKind::TooLarge, QStringLiteral("More than %1 parameters").arg(FLimits.maxParams));
        return;
    }
    FRequest.params.append(Param{kind, {}, {}});
    switch (kind) {
    case ParamKind::Literal:
    case ParamKind::Reference:
    case ParamKind::Stream:
        FStage = Stage::Value;
        break;
    case ParamKind::List:
    case ParamKind::Global:
        FStage = Stage::Subscript;
        break;
    case ParamKind::Empty:
        FStage = Stage::ValueEnd;
        break;
    }
}

void RequestDecoder::run() {
    while (FStatus == DecodeStatus::NeedMore) {
        const qsizetype avail = FBuffer.size() - FPos;
        const qsizetype before = FPos;
        const Stage stageBefore = FStage;
        // The zero stands in when nothing is buffered, so a stage has to check avail before it
        // acts on this byte.
        const char next = avail > 0 ? FBuffer[FPos] : '\0';
        switch (FStage) {
        case Stage::Header: {
            const QByteArray seen = FBuffer.mid(FPos, HeaderSize);
            // Comparing the part received so far lets a wrong start fail early: "GET" is not a
            // broker message after three bytes, and "[RLQ]2" is an unknown type after six. An
            // empty buffer matches both headers and just waits.
            if (!CallHeader.startsWith(seen) && !CommandHeader.startsWith(seen)) {
                fail(DecodeErrorKind::BadHeader, Prefix.startsWith(seen.left(Prefix.size()))
                                                     ? QStringLiteral("Unknown message type")
                                                     : QStringLiteral("Not a broker message"));
                break;
            }
            if (avail < HeaderSize)
                break;
            FRequest.isCommand = seen == CommandHeader;
            FPos += HeaderSize;
            FStage = FRequest.isCommand ? Stage::Name : Stage::Version;
            break;
        }
        case Stage::Version:
        case Stage::Name: {
            if (avail < 1 || avail < 1 + quint8(next))
                break;
            const QString text = fromWire(QByteArrayView(FBuffer).sliced(FPos + 1, quint8(next)));
            FPos += 1 + quint8(next);
            if (FStage == Stage::Version) {
                FRequest.version = text;
                FStage = Stage::Name;
            } else {
                FRequest.name = text;
                FStage = Stage::SectionOrEnd;
            }
            break;
        }
        case Stage::SectionOrEnd:
            if (avail < 1)
                break;
            // Only a command may end without a parameter section; a call must have one, and
            // encodeCall() writes it even without parameters.
            if (next == '5') {
                ++FPos;
                FStage = Stage::KindOrEnd;
            } else if (next == EndOfMessage && FRequest.isCommand) {
                ++FPos;
                FStage = Stage::Done;
            } else {
                fail(DecodeErrorKind::BadStructure, QStringLiteral("Parameter section expected"));
            }
            break;
        case Stage::KindOrEnd:
            if (avail < 1)
                break;
            if (next >= '0' && next <= '5') {
                ++FPos;
                startParam(ParamKind(next - '0'));
            } else if (next == EndOfMessage && !FRequest.params.isEmpty()) {
                ++FPos;
                FStage = Stage::Done;
            } else {
                fail(DecodeErrorKind::BadStructure, QStringLiteral("Parameter kind expected"));
            }
            break;
        case Stage::Value: {
            qsizetype length = 0;
            if (!lPackAt(length))
                break;
            FRequest.params.last().value =
                fromWire(QByteArrayView(FBuffer).sliced(FPos + CountWidth, length));
            FPos += CountWidth + length;
            FStage = Stage::ValueEnd;
            break;
        }
        case Stage::ValueEnd:
            if (avail < 1)
                break;
            if (next != 'f') {
                fail(DecodeErrorKind::BadStructure, QStringLiteral("Parameter end expected"));
                break;
            }
            ++FPos;
            FStage = Stage::KindOrEnd;
            break;
        case Stage::Subscript: {
            qsizetype length = 0;
            if (!lPackAt(length))
                break;
            FSubscript = fromWire(QByteArrayView(FBuffer).sliced(FPos + CountWidth, length));
            FPos += CountWidth + length;
            FStage = Stage::EntryValueOrEnd;
            break;
        }
        case Stage::EntryValueOrEnd:
            if (avail < 1)
                break;
            // The digit is only looked at, not consumed, because it is the first of the value's
            // length field.
            if (isDigit(next)) {
                FStage = Stage::EntryValue;
            } else if (next == 'f' && FSubscript.isEmpty() && FRequest.params.last().entries.isEmpty()) {
                ++FPos; // a list without entries
                FStage = Stage::KindOrEnd;
            } else {
                fail(DecodeErrorKind::BadStructure, QStringLiteral("Entry value expected"));
            }
            break;
        case Stage::EntryValue: {
            qsizetype length = 0;
            if (!lPackAt(length))
                break;
            QList<Entry> &entries = FRequest.params.last().entries;
            if (entries.size() >= FLimits.maxEntries) {
                fail(DecodeErrorKind::TooLarge,
                     QStringLiteral("More than %1 entries").arg(FLimits.maxEntries));
                break;
            }
            entries.append({FSubscript, fromWire(QByteArrayView(FBuffer).sliced(FPos + CountWidth, length))});
            FPos += CountWidth + length;
            FStage = Stage::EntryEnd;
            break;
        }
        case Stage::EntryEnd:
            if (avail < 1)
                break;
            if (next == 't') {
                // Failing at the separator spares reading one more subscript. It also leaves the
                // same test in EntryValue to matter only for the first entry, when the limit is 0
                // or less.
                if (FRequest.params.last().entries.size() >= FLimits.maxEntries) {
                    fail(DecodeErrorKind::TooLarge,
                         QStringLiteral("More than %1 entries").arg(FLimits.maxEntries));
                    break;
                }
                FStage = Stage::Subscript;
            } else if (next == 'f') {
                FStage = Stage::KindOrEnd;
            } else {
                fail(DecodeErrorKind::BadStructure, QStringLiteral("Entry separator expected"));
                break;
            }
            ++FPos;
            break;
        case Stage::Done:
            break;
        }
        // Counts decoded bytes, not buffered ones, so requests queued behind this one do not use
        // up its limit.
        FRequestSize += FPos - before;
        if (FStatus == DecodeStatus::NeedMore && FRequestSize > FLimits.maxRequestBytes)
            fail(DecodeErrorKind::TooLarge,
                 QStringLiteral("Request exceeds %1 bytes").arg(FLimits.maxRequestBytes));
        // Comes after the size check, so a request whose end byte takes it over the limit fails
        // and is not delivered.
        if (FStage == Stage::Done && FStatus == DecodeStatus::NeedMore)
            FStatus = DecodeStatus::Complete;
        // A stage may change without consuming a byte, as EntryValueOrEnd does for a digit, so
        // progress is judged by position and stage together.
        if (FPos == before && FStage == stageBefore)
            break; // waiting for more bytes, or failed
    }
    // Keep the buffer from growing with bytes already decoded.
    if (FPos > 0 && (FPos == FBuffer.size() || FPos > 65536)) {
        // FPos is an index into the buffer, so it has to return to 0 together with the removal.
        // With 300 bytes decoded and 20 left over, nothing is removed yet.
        FBuffer.remove(0, FPos);
        FPos = 0;
    }
}

} // namespace Wire
