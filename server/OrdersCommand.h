// "anticoag-server orders": a patient's lab orders as the laboratory received them.
#pragma once

#include <QStringList>
#include <QTextStream>

// The arguments after the command name (the program name first); the exit status.
int runOrdersCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
