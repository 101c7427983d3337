// Answers from a hostile or broken server, delivered in pieces of every size.
#include "WireCodecDecode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses how the rest is cut into reads.
    const qsizetype chunk = data[0] % 64 + 1;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    Wire::AnswerDecoder decoder(1 << 20);
    qsizetype pos = 0;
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
        } else if (decoder.status() == Wire::DecodeStatus::Error) {
            break;
        } else if (used < n) {
            __builtin_trap(); // a decoder that needs more must take everything it was given
        }
    }
    return 0;
}
