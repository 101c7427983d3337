// The session options of the program's command line: server, port, debug mode, the display of
// calls in the main window and the SSH tunnel.
#pragma once

#include "SignOnTypes.h"

#include <QString>
#include <QStringList>

struct TSessionOptions {
    QString server;
    QString port;
    bool debugMode = false;
    bool showCalls = false;
    TTunnelOptions tunnel;
};

// Options in any letter case, later ones winning: "DEBUG", "SHOWRPCS", "S=" or "SERVER=", "P=" or
// "PORT=". A value ends at a second "="; a bare "S" or "P" sets an empty value. Other arguments
// belong to other parts of the program and are passed over. The tunnel switches: "SSH" or "PLINK"
// (the first one wins), "SSHHIDE", and "SSHPORT=", "SSHUSER=", "SSHPW=" whose values are taken as
// typed, "=" included.
TSessionOptions ParseSessionOptions(const QStringList &arguments);

// The port text as a whole number; 9200 when it is not one.
int SessionPortNumber(const QString &port);
