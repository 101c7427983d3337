/*
 * Swaps an environment variable for the object's lifetime, keeping the earlier value in previous
 * before overwriting it.
 */
#include "TemporarySettings.h"

namespace {
const char *const folderVariable = "ANTICOAG_SETTINGS_DIR";
}

TemporarySettings::TemporarySettings() : previous(qgetenv(folderVariable)) {
    qputenv(folderVariable, dir.path().toLocal8Bit());
}

TemporarySettings::~TemporarySettings() {
    qputenv(folderVariable, previous);
}
