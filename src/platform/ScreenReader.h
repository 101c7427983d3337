// Whether a screen reader is attached, and having it speak a fixed text. Without one, speaking
// does nothing.
#pragma once

#include <QString>
#include <functional>

namespace ScreenReader {

// An assistive technology client has switched the accessibility interface on.
bool isRunning();

// Best effort: the text becomes the description of the object that has the keyboard focus and a
// description-change event is raised on it, which screen readers announce for the focused control.
void speak(const QString &text);

// Tests stand in for a screen reader: while a listener is set, isRunning() is true and every
// spoken text goes to the listener instead. An empty listener ends it.
using Listener = std::function<void(const QString &text)>;
void setListener(Listener listener);

} // namespace ScreenReader
