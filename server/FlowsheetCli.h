// The command line's view of a patient's flowsheet, for checking by hand what the tool filed.
#pragma once

#include <QStringList>
#include <QTextStream>

// anticoag-server flowsheet --db FILE --patient P
int runFlowsheet(const QStringList &arguments, QTextStream &out, QTextStream &err);
