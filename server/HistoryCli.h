// The "history" command of anticoag-server: the earlier versions of a patient's flowsheet entries.
#pragma once

#include <QStringList>
#include <QTextStream>

int runHistory(const QStringList &arguments, QTextStream &out, QTextStream &err);
