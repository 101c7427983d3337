// A server without a socket for unit tests: a fresh copy of a demo database, every handler, and
// sessions driven through the same engine the listener uses, with the bytes a workstation sends.
#pragma once

#include "RLQHash.h"
#include "RpcRegistry.h"
#include "ServerContext.h"
#include "SessionEngine.h"
#include "WireCodec.h"
#include "WireCodecDecode.h"
#include "handlers/Handlers.h"
#include "store/DemoData.h"
#include "store/Store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct ClientAnswer {
    bool serverError = false;
    QString data; // without the error mark
    QStringList lines() const {
        QStringList out = data.split(QStringLiteral("\r\n"));
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
};

inline Wire::Param literal(const QString &value) {
    return {Wire::ParamKind::Literal, value, {}};
}

// One workstation's connection.
class TestClient {
public:
    explicit TestClient(ServerContext &server) : engine(std::make_unique<SessionEngine>(server)) {}

    QByteArray send(const QByteArray &bytes) { return engine->feed(bytes); }

    ClientAnswer connect() { return decode(send(Wire::encodeConnect("127.0.0.1", "WS1"))); }
    ClientAnswer call(const QString &name, const QList<Wire::Param> &params = {}) {
        return decode(send(Wire::encodeCall("0", name, params)));
    }
    ClientAnswer call(const QString &name, const QString &literalValue) {
        return call(name, {literal(literalValue)});
    }

    ClientAnswer signOn(const QString &access, const QString &verify) {
        return call("KNS AV CODE", ScrambleText(access + ";" + verify));
    }
    ClientAnswer changeVerify(const QString &oldCode, const QString &newCode, const QString &confirmed) {
        return call("KNS CVC",
                    ScrambleText(oldCode) + "^" + ScrambleText(newCode) + "^" + ScrambleText(confirmed));
    }
    ClientAnswer createContext(const QString &context) {
        return call("RLQ CREATE CONTEXT", ScrambleText(context));
    }

    static ClientAnswer decode(const QByteArray &bytes) {
        Wire::AnswerDecoder decoder;
        const qsizetype used = decoder.feed(bytes);
        if (decoder.status() != Wire::DecodeStatus::Complete || used != bytes.size()) {
            QTest::qFail("the server did not send exactly one whole answer", __FILE__, __LINE__);
            return {};
        }
        const Wire::Answer answer = decoder.take();
        ClientAnswer out;
        out.serverError = answer.data.startsWith(QChar(24));
        out.data = out.serverError ? answer.data.mid(1) : answer.data;
        return out;
    }

    SessionEngine &session() { return *engine; }
    void drop() { engine.reset(); }

private:
    std::unique_ptr<SessionEngine> engine;
};

// Builds the demo database once per test program and gives each test its own copy.
class ServerHarness {
public:
    void makeTemplate() {
        templatePath = dir.filePath("template.db");
        auto store = Store::create(templatePath);
        Transaction transaction(store->db());
        // The cheapest argon2id cost keeps the tests about behaviour, not hashing time.
        store->setSiteValue("hash_opslimit", "1");
        store->setSiteValue("hash_memlimit", "8192");
        addDemoData(*store);
        transaction.commit();
    }

    void start(ServerLimits limits = {}) {
        stop();
        const QString path = dir.filePath(QStringLiteral("test%1.db").arg(++copies));
        QVERIFY(QFile::copy(templatePath, path));
        store = Store::open(path);
        log.clear();
        context = std::make_unique<ServerContext>(*store, registry, limits);
        // Every line handed over at once, so a test sees the lines of the calls it made.
        context->log.writeTo(
            [this](QByteArrayView lines) {
                for (const QByteArray &line : lines.toByteArray().split('\n'))
                    if (!line.isEmpty())
                        log << QString::fromUtf8(line);
            },
            0);
    }

    void stop() {
        context.reset();
        store.reset();
    }

    ServerContext &server() { return *context; }

    // What an administrator changes between calls, as the site command does.
    void setSiteValue(const QString &name, const QString &value) {
        Transaction transaction(store->db());
        store->setSiteValue(name, value);
        transaction.commit();
    }

    QTemporaryDir dir;
    QString templatePath;
    int copies = 0;
    RpcRegistry registry = allHandlers();
    std::unique_ptr<Store> store;
    std::unique_ptr<ServerContext> context;
    QStringList log;
};

// Demo codes, as init --demo prints them.
namespace Demo {
inline const QString providerAccess = "DEMOPROV1", providerVerify = "PROVIDER#1";
inline const QString expiredAccess = "DEMOEXP1", expiredVerify = "EXPIRED#1";
inline const QString twoDivAccess = "DEMODIV1", twoDivVerify = "DIVISION#1";
inline const QString clerkAccess = "DEMOCLERK1", clerkVerify = "NOCONTEXT#1";
} // namespace Demo
