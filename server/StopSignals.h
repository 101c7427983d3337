// A clean stop on SIGINT and SIGTERM: the signal only writes a byte, and the event loop runs the
// stop action when it reads it.
#pragma once

#include <functional>

class QObject;

// Installs the handlers once; onStop runs on the event loop's thread.
bool onStopSignals(QObject *owner, std::function<void()> onStop);
