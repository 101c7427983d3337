// Answers from a hostile or broken server, delivered in pieces of every size.
#include "Trpcb.h"
#include "WireCodecDecode.h"

#include <cstddef>
#include <cstdint>

namespace {

// The lines an answer cut as it arrived must be those of its whole text cut afterwards.
void checkLines(QByteArrayView answerBytes, const Wire::Answer &answer) {
    Wire::AnswerDecoder whole(1 << 20);
    whole.feed(answerBytes);
    const Wire::Answer text = whole.take();
    // An error from the server stays whole text, with no lines.
    const bool same = answer.data.isEmpty() ? answer.lines == ResultLines(text.data)
                                            : answer.data == text.data && answer.lines.isEmpty();
    if (!same)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses how the rest is cut into reads, and whether the data is taken in
    // lines.
    const qsizetype chunk = data[0] % 64 + 1;
    const Wire::DataForm form = data[0] & 0x80 ? Wire::DataForm::Lines : Wire::DataForm::Text;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    Wire::AnswerDecoder decoder(1 << 20);
    decoder.reset(form);
    qsizetype pos = 0, answerStart = 0;
    while (pos < bytes.size()) {
        const qsizetype n = qMin(chunk, bytes.size() - pos);
        const qsizetype used = decoder.feed(bytes.sliced(pos, n));
        if (used < 0 || used > n)
            __builtin_trap();
        pos += used;
        if (decoder.status() == Wire::DecodeStatus::Complete) {
            const Wire::Answer answer = decoder.take();
            if (answer.data.contains(QChar(4)))
                __builtin_trap();
            if (form == Wire::DataForm::Lines)
                checkLines(bytes.sliced(answerStart, pos - answerStart), answer);
            decoder.reset(form);
            answerStart = pos;
        } else if (decoder.status() == Wire::DecodeStatus::Error) {
            break;
        } else if (used < n) {
            __builtin_trap(); // a decoder that needs more must take everything it was given
        }
    }
    return 0;
}
