// The session options of the program's command line: server, port, debug mode and the display
// of calls in the main window.
#pragma once

#include <QString>
#include <QStringList>

struct TSessionOptions {
    QString server;
    QString port;
    bool debugMode = false;
    bool showCalls = false;
};

// Options in any letter case, later ones winning: "DEBUG", "SHOWRPCS", "S=" or "SERVER=", "P=" or
// "PORT=". A value ends at a second "="; a bare "S" or "P" sets an empty value. Other arguments
// belong to other parts of the program and are passed over.
TSessionOptions ParseSessionOptions(const QStringList &arguments);

// The port text as a whole number; 9200 when it is not one.
int SessionPortNumber(const QString &port);
