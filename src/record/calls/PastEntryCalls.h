// The call that files a correction or deletion of a past flowsheet entry.
#pragma once

#include "PastEntryEdits.h"

#include <QString>

#include <optional>

// "QXAM1 LOG": the server's reason when it refused the change; a broker error is thrown.
std::optional<QString> FileEntryEdit(const TEntryEdit &edit);
