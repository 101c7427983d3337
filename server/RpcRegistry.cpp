/*
 * Holds the table that maps a procedure's name to its handler and rule, and the helpers a handler
 * uses to read its parameters and build its answer. Parameter readers give an empty result for a
 * position or kind that does not fit, so a handler need not check the count first.
 */
#include "RpcRegistry.h"

#include "ServerContext.h"

#include <algorithm>
#include <stdexcept>

QString faultName(RpcFault fault) {
    switch (fault) {
    case RpcFault::BadParameter:
        return QStringLiteral("bad parameter");
    case RpcFault::NoSuchRecord:
        return QStringLiteral("no such record");
    case RpcFault::NotPermitted:
        return QStringLiteral("not permitted");
    case RpcFault::ServerFailure:
        // Leaves the switch for the shared return, which also covers a value outside the enum.
        break;
    }
    return QStringLiteral("server failure");
}

RpcAnswer RpcAnswer::lines(const QStringList &lines) {
    QString text;
    // The lines "a" and "" become "a", CR LF, CR LF; an empty list gives an empty text.
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return value(text);
}

QDate RpcCall::today() const {
    return server.clock.today();
}

QDateTime RpcCall::now() const {
    return server.clock.now();
}

QString RpcCall::text(int i) const {
    if (i < 0 || i >= params.size())
        return {};
    const Wire::Param &p = params[i];
    switch (p.kind) {
    case Wire::ParamKind::Literal:
    case Wire::ParamKind::Reference:
    case Wire::ParamKind::Stream:
        return p.value;
    default:
        return {};
    }
}

QList<RpcEntry> RpcCall::list(int i) const {
    if (i < 0 || i >= params.size())
        return {};
    const Wire::Param &p = params[i];
    if (p.kind != Wire::ParamKind::List && p.kind != Wire::ParamKind::Global)
        return {};
    QList<RpcEntry> out;
    out.reserve(p.entries.size());
    // The wire's placeholder for a missing value is turned back into an empty string here, so
    // handlers need not know of it.
    for (const Wire::Entry &e : p.entries)
        out.append({e.subscript, e.value == Wire::EmptyEntryValue ? QString() : e.value});
    return out;
}

void RpcRegistry::add(const QString &name, RpcHandler handler, RpcRule rule) {
    // QHash::insert would silently replace the first handler, so a repeated name throws instead.
    if (entries.contains(name))
        throw std::logic_error("remote procedure registered twice: " + name.toStdString());
    entries.insert(name, {handler, rule});
}

// The pointer leads into the hash: a later add() may move the entries and leave it dangling.
const RpcRegistry::Entry *RpcRegistry::find(const QString &name) const {
    const auto it = entries.constFind(name);
    return it == entries.constEnd() ? nullptr : &*it;
}

QStringList RpcRegistry::names() const {
    QStringList out = entries.keys();
    // QHash keeps no order, so the names are sorted to give the same list on each run.
    std::sort(out.begin(), out.end());
    return out;
}
