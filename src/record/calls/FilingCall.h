// Filing through the call layer: the server's answer read as filed or refused, and a connection
// lost before the answer read as not filed.
#pragma once

#include "QXNetArgs.h"

#include <QString>
#include <optional>

// Empty when the server filed it; otherwise the reason to tell the user. A call that lost the
// connection gets no answer, which must not pass for an older server's silent success.
std::optional<QString> CallFiling(const QString &procedure, const TRpcArgs &args);
