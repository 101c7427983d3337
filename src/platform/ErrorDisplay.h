// The application's general error display: where an error ends up that no caller handles, such
// as one raised by a timer between calls. The program installs its message box; during the
// window sign-on the sign-on error box stands in for it.
#pragma once

#include <QString>

#include <functional>

namespace ErrorDisplay {

using Handler = std::function<void(const QString &message)>;

// The handler installed now; empty when none is.
Handler current();
// Installs a handler (an empty one removes it) and returns the one it replaces.
Handler install(Handler handler);
// Shows the message through the installed handler; without one it goes to the program's log.
void show(const QString &message);

} // namespace ErrorDisplay
