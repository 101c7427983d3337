// What the commands that print one patient's records share: "--db FILE --patient P", the store
// opened, the patient looked up, and the same refusals and exit statuses for each.
#pragma once

#include "store/Patients.h"

#include <QStringList>
#include <QTextStream>

#include <functional>

class Store;

// Prints what `print` writes for an existing patient and returns 0; 2 for arguments that are not
// "--db FILE --patient P", 1 for an unknown patient or a database that cannot be read. `command`
// names the command in its messages.
int runPatientCommand(const QString &command, const QStringList &arguments, QTextStream &out,
                      QTextStream &err,
                      const std::function<void(Store &, const PatientRecord &, QTextStream &)> &print);
