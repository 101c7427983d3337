/*
 * Keeps one process-wide handler and passes messages to it, or to Qt's warning log when it is
 * empty.
 */
#include "ErrorDisplay.h"

#include <QDebug>

#include <utility>

namespace ErrorDisplay {

namespace {
// Built on first use, whatever the static initialization order.
Handler &installed() {
    static Handler handler;
    return handler;
}
} // namespace

Handler current() {
    return installed();
}

Handler install(Handler handler) {
    return std::exchange(installed(), std::move(handler));
}

void show(const QString &message) {
    if (installed())
        installed()(message);
    else
        qWarning().noquote() << message;
}

} // namespace ErrorDisplay
