// "anticoag-server generate": a new database holding a synthetic clinic network, for benchmarks.
#pragma once

#include <QStringList>
#include <QTextStream>

// The arguments after the command name (the program name first); the exit status.
int runGenerateCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
