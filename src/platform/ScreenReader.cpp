#include "ScreenReader.h"

#include <QAccessible>
#include <QGuiApplication>

namespace {
ScreenReader::Listener listener;
} // namespace

bool ScreenReader::isRunning() {
    return listener || QAccessible::isActive();
}

void ScreenReader::speak(const QString &text) {
    if (listener) {
        listener(text);
        return;
    }
    if (!QAccessible::isActive())
        return;
    QObject *focus = QGuiApplication::focusObject();
    if (!focus)
        return;
    // Qt before 6.8 has no announcement call; a focused control's new description is read out.
    focus->setProperty("accessibleDescription", text);
    QAccessibleEvent event(focus, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void ScreenReader::setListener(Listener newListener) {
    listener = std::move(newListener);
}
