// Requests from a hostile client, delivered in pieces of every size. A request that decodes must
// decode the same when encoded again.
#include "WireCodec.h"
#include "WireCodecDecode.h"

#include <cstddef>
#include <cstdint>

namespace {
bool hasEmptyEntryValue(const Wire::Request &r) {
    for (const Wire::Param &p : r.params)
        for (const Wire::Entry &e : p.entries)
            if (e.value.isEmpty())
                return true;
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const qsizetype chunk = data[0] % 64 + 1;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    Wire::RequestDecoder decoder({1 << 16, 512, 512});
    for (qsizetype pos = 0; pos < bytes.size(); pos += chunk) {
        decoder.feed(bytes.sliced(pos, qMin(chunk, bytes.size() - pos)));
        while (decoder.status() == Wire::DecodeStatus::Complete) {
            const Wire::Request request = decoder.take();
            // An entry sent without a value comes back as the one-character marker.
            if (request.isCommand || hasEmptyEntryValue(request))
                continue;
            Wire::RequestDecoder again;
            try {
                again.feed(Wire::encodeCall(request.version, request.name, request.params));
            } catch (const Wire::PackError &) {
                __builtin_trap();
            }
            if (again.status() != Wire::DecodeStatus::Complete || !(again.take() == request))
                __builtin_trap();
        }
        if (decoder.status() == Wire::DecodeStatus::Error)
            break;
    }
    return 0;
}
