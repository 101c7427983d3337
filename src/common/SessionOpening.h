// The tool's opening of its server session: the server from the command line or the "Connect To"
// window, the SSH tunnel with its prompts, and the call layer given the tool's screen (message
// boxes, the main window, the hourglass) before the first call.
#pragma once

#include <QString>
#include <QStringList>

// Gives the call layer and the broker the tool's windows: its message box, its main window and
// the hourglass cursor. Opening a session does this first.
void InstallCallLayerWindows();

// Connects, signs on and opens the context, with the server and port from the program's command
// line or else from the server list. False when the user cancelled, sign-on failed (no message
// of its own) or the connection failed (after its message).
bool OpenServerSession(const QString &context);
// The same with the given command-line arguments (the program name left out).
bool OpenServerSession(const QString &context, const QStringList &arguments);
