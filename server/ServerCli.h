// The anticoag-server command line: init creates a database, serve runs the server on one.
#pragma once

#include <QStringList>
#include <QTextStream>

// arguments as the program received them (the program name first). Returns the exit code.
int runServerCli(const QStringList &arguments, QTextStream &out, QTextStream &err);
