// "anticoag-server protocol": a clinic's maintenance dosing protocol shown, or replaced from a
// plain text table.
#pragma once

#include <QStringList>
#include <QTextStream>

// anticoag-server protocol --db FILE --clinic C [--set FILE]; the exit status.
int runProtocolCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
