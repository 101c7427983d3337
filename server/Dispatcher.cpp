/*
 * Carries a call through a fixed order of steps: look the name up, hold the procedure's access
 * rule against the session, run the handler, log one line, return the answer. A step that stops
 * the call gives an error answer, so the log line is still written. The outcome string is passed
 * by reference into run(), which sets it on each of its paths. Data from the client reaches the
 * log or an error text only through loggable() or quotable(), unless the name has already matched
 * a registered procedure.
 */
#include "Dispatcher.h"

#include "ServerContext.h"
#include "Session.h"
#include "store/Store.h"

#include <QElapsedTimer>

#include <optional>

namespace {

// Why the session may not run this procedure now; empty when it may.
QString refusal(const RpcRegistry::Entry &entry, const Session &session, const QString &name) {
    switch (entry.rule.access) {
    case RpcAccess::Open:
        return {};
    case RpcAccess::SignedOn:
        // Sign-on is tested before the context here too, so a session that lacks both is told of
        // the sign-on first.
        if (!session.signedOn())
            return QStringLiteral("Remote procedure %1 needs a signed-on session.").arg(name);
        return {};
    case RpcAccess::InContext:
        if (!session.signedOn())
            return QStringLiteral("Remote procedure %1 needs a signed-on session.").arg(name);
        if (session.context.isEmpty())
            return QStringLiteral("Remote procedure %1 needs an application context; none is open.")
                .arg(name);
        if (!entry.rule.contexts.contains(session.context))
            return QStringLiteral("Remote procedure %1 is not part of the application context %2.")
                .arg(name, session.context);
        return {};
    }
    return {};
}

// The handler's answer; a filing procedure's writes are kept only with a normal answer. outcome
// gets the fixed words the log shows for it.
RpcAnswer run(const QString &name, const RpcRegistry::Entry &entry, RpcCall &call, QString &outcome) {
    try {
        // Declared inside the try, so that an early return or an exception destroys it before
        // commit() and the handler's writes are undone.
        std::optional<Transaction> filing;
        if (entry.rule.effect == RpcEffect::Files)
            filing.emplace(call.store().db());
        // Wider than the test above: an effect that is neither Reads nor Files gets no transaction
        // here, but its refusal is still logged as "not filed".
        const bool files = entry.rule.effect != RpcEffect::Reads;
        RpcAnswer result = entry.handler(call);
        if (result.isError()) {
            outcome = QStringLiteral("error: ") + faultName(result.fault());
            return result;
        }
        // A reading procedure's refusal passes this test and is logged as "ok", since it had
        // nothing to file.
        if (files && result.isRefusal()) {
            outcome = QStringLiteral("not filed");
            return result;
        }
        if (filing)
            filing->commit();
        outcome = QStringLiteral("ok");
        return result;
    } catch (const StoreError &e) {
        // A full store met by a reading procedure is handled as a plain store failure below.
        if (e.full() && entry.rule.effect != RpcEffect::Reads) {
            // Rolled back whole; reads go on, and so do filings once there is room again.
            outcome = QStringLiteral("not filed (store full)");
            return RpcAnswer::notFiled(
                QStringLiteral("The server's store is full, so nothing was filed; try again later."));
        }
        // The category goes to the log alone; the client gets the general text at the end, which
        // both handlers fall through to.
        outcome = QStringLiteral("error: store failure");
        if (const QString category = e.category(); !category.isEmpty())
            outcome += QStringLiteral(" (%1)").arg(category);
    } catch (const std::exception &) {
        outcome = QStringLiteral("error: ") + faultName(RpcFault::ServerFailure);
    }
    return RpcAnswer::error(RpcFault::ServerFailure,
                            QStringLiteral("The server could not complete %1.").arg(name));
}

} // namespace

QString loggable(const QString &text) {
    QString out = text.left(80);
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            c = u'?';
    return out;
}

QString quotable(const QString &text) {
    constexpr qsizetype longest = 64;
    QString out;
    for (const QChar c : QStringView(text).left(longest)) {
        // For example "é" (0xE9) becomes \xe9 and "€" (0x20AC) becomes \x{20ac}. A character
        // beyond 0xFFFF is two QChars and so gives two escapes.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += c;
        else if (c.unicode() <= 0xff)
            out += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\x{%1}").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
    }
    // Tested against the uncut text: 64 characters get no dots, 65 do.
    if (text.size() > longest)
        out += QStringLiteral("...");
    return out;
}

RpcAnswer dispatchCall(ServerContext &server, Store &store, Session &session, const Wire::Request &request) {
    QElapsedTimer timer;
    timer.start();
    const QString &name = request.name;
    const RpcRegistry::Entry *entry = server.registry.find(name);
    QString outcome;

    // Called on the spot, so that each early return inside it leads on to the log line, with
    // outcome already set.
    auto answer = [&]() -> RpcAnswer {
        if (!entry) {
            outcome = QStringLiteral("unknown");
            return RpcAnswer::error(
                RpcFault::NoSuchRecord,
                QStringLiteral("Remote procedure %1 does not exist on this server.").arg(quotable(name)));
        }
        const QString refused = refusal(*entry, session, name);
        if (!refused.isEmpty()) {
            outcome = QStringLiteral("refused");
            return RpcAnswer::error(RpcFault::NotPermitted, refused);
        }
        RpcCall call(server, store, session, request.params);
        return run(name, *entry, call, outcome);
    }();

    // One pass over the pattern: a name holding "%3" is not filled in again.
    if (server.log) {
        const QString line = QStringLiteral("session %1 call \"%2\" %3 ms %4")
                                 .arg(QString::number(session.id), loggable(name),
                                      QString::number(double(timer.nsecsElapsed()) / 1e6, 'f', 2), outcome);
        // An unknown name has no entry and takes the plain log. The choice rests on the
        // procedure's effect and not on the outcome, so a refused filing call is logged durably
        // too.
        if (entry && entry->rule.effect != RpcEffect::Reads)
            server.log.durable(line);
        else
            server.log(line);
    }
    return answer;
}
