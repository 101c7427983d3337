// Raw request bytes from a hostile client through decoding and dispatch, in pieces of every
// size, on a demo database: the server must answer or close, never crash.
#include "RLQHash.h"
#include "RpcRegistry.h"
#include "ServerContext.h"
#include "SessionEngine.h"
#include "WireCodecDecode.h"
#include "handlers/Handlers.h"
#include "store/DemoData.h"
#include "store/Store.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

struct Server {
    Server() {
        store = Store::create(dir.filePath("fuzz.db"));
        Transaction transaction(store->db());
        store->setSiteValue("hash_opslimit", "1");
        store->setSiteValue("hash_memlimit", "8192");
        addDemoData(*store);
        transaction.commit();
    }
    QTemporaryDir dir;
    std::unique_ptr<Store> store;
    RpcRegistry registry = allHandlers();
};

Wire::Param literal(const QString &v) {
    return {Wire::ParamKind::Literal, v, {}};
}

// Whatever the server sends is a run of whole answers a workstation can read.
void checkAnswers(const QByteArray &out) {
    Wire::AnswerDecoder decoder;
    QByteArrayView rest(out);
    while (!rest.isEmpty()) {
        rest = rest.sliced(decoder.feed(rest));
        if (decoder.status() != Wire::DecodeStatus::Complete)
            __builtin_trap();
        decoder.take();
    }
}

// Names the wire cannot carry back as they are (the end byte, a NUL, 0xFF) once stopped the
// server with the error that quoted them; each stage must answer them with a whole answer and
// go on serving.
void checkUncarriableNames(ServerContext &context) {
    for (const QString &name : {QStringLiteral("QXAM\x04X"), QStringLiteral("QXAM") + QChar(0) + u'X',
                                QStringLiteral("QXAM") + QChar(0xff) + u'X'}) {
        for (int stage = 0; stage < 2; ++stage) {
            SessionEngine engine(context);
            if (stage == 1)
                checkAnswers(engine.feed(Wire::encodeConnect("127.0.0.1", name)));
            checkAnswers(engine.feed(Wire::encodeCall("0", name, {literal(name)})));
            checkAnswers(engine.feed(Wire::encodeCommand(name, {})));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static Server server;
    if (size == 0)
        return 0;
    ServerLimits limits;
    limits.maxRequestBytes = 1 << 16;
    limits.maxParams = 64;
    limits.maxEntries = 512;
    ServerContext context(*server.store, server.registry, limits);
    static const bool namesChecked = (checkUncarriableNames(context), true);
    Q_UNUSED(namesChecked);
    SessionEngine engine(context);

    // The first byte chooses how far the session gets before the fuzzed bytes (not connected,
    // connected, signed on in the context) and how they are cut into reads.
    const int stage = data[0] % 3;
    const qsizetype chunk = data[0] / 3 % 64 + 1;
    if (stage >= 1)
        engine.feed(Wire::encodeConnect("127.0.0.1", "FUZZ"));
    if (stage == 2) {
        engine.feed(Wire::encodeCall("0", "KNS AV CODE", {literal(ScrambleText("DEMOPROV1;PROVIDER#1"))}));
        engine.feed(Wire::encodeCall("0", "RLQ CREATE CONTEXT", {literal(ScrambleText(AnticoagContext))}));
        if (!engine.session().signedOn() || engine.session().context.isEmpty())
            __builtin_trap();
    }

    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    for (qsizetype pos = 0; pos < bytes.size() && !engine.finished(); pos += chunk)
        checkAnswers(engine.feed(bytes.sliced(pos, qMin(chunk, bytes.size() - pos))));
    return 0;
}
