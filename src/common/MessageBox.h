// The one message box of the application: modal, top-most, owned by the application. Flags
// combine a button set and an icon in the platform's numbering (48 = warning with OK, 36 =
// question with Yes and No, ...), and the answer is the platform's button number.
#pragma once

#include <QString>
#include <functional>

namespace MessageFlags {
constexpr int Ok = 0;
constexpr int OkCancel = 1;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int IconError = 16;
constexpr int IconQuestion = 32;
constexpr int IconWarning = 48;
constexpr int IconInformation = 64;
// The second button is the default, for questions whose careless Enter should not go ahead.
constexpr int DefaultSecond = 256;
} // namespace MessageFlags

namespace MessageButton {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MessageButton

int ShowMessageBox(const QString &text, const QString &caption, int flags);

// Tests answer the boxes instead of a user: while a handler is installed it receives every box
// and its result is the button pressed. An empty handler puts the real box back.
using MessageBoxHandler = std::function<int(const QString &text, const QString &caption, int flags)>;
void SetMessageBoxHandler(MessageBoxHandler handler);
