// The command line of anticoag-rpc: where to connect, which remote procedure, and one argument
// per parameter slot.
#pragma once

#include "Trpcb.h"

#include <QString>
#include <QStringList>

#include <optional>

struct RpcInvocation {
    QString server;
    quint16 port = 0;
    QString rpcVersion = QStringLiteral("0");
    QString context;  // opened after signing on; none when empty
    QString division; // station number for a user with several divisions
    bool signOn = true;
    bool log = false; // write the call's call-log entry to standard error
    QString rpcName;
    QStringList params; // one per slot, as written
};

QString RpcUsage();

// Arguments without the program name. No value and an empty error: help was asked for.
std::optional<RpcInvocation> ParseRpcCommandLine(const QStringList &arguments, QString &error);

// Fills slot index of params from one parameter argument; false with a reason when it is not one
// of the forms RpcUsage() lists.
bool FillParam(const QString &argument, TParams &params, int index, QString &error);

// Turns %XX (two hexadecimal digits) into the byte XX of the wire code page.
std::optional<QString> DecodeArgumentText(const QString &text, QString &error);
