#include "RpcRegistry.h"

#include "ServerContext.h"

#include <stdexcept>

RpcAnswer RpcAnswer::lines(const QStringList &lines) {
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return RpcAnswer(text, false);
}

Store &RpcCall::store() const {
    return server.store;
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

void RpcRegistry::add(const QString &name, RpcHandler handler, RpcRule rule) {
    if (entries.contains(name))
        throw std::logic_error("remote procedure registered twice: " + name.toStdString());
    entries.insert(name, {handler, rule});
}

const RpcRegistry::Entry *RpcRegistry::find(const QString &name) const {
    const auto it = entries.constFind(name);
    return it == entries.constEnd() ? nullptr : &*it;
}
