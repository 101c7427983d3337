// A fresh, empty pair of settings stores for one test: points ANTICOAG_SETTINGS_DIR at a new
// temporary folder and puts the previous folder back afterwards.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TemporarySettings {
public:
    TemporarySettings();
    ~TemporarySettings();
    TemporarySettings(const TemporarySettings &) = delete;
    TemporarySettings &operator=(const TemporarySettings &) = delete;

    QString folder() const { return dir.path(); }

private:
    QTemporaryDir dir;
    QByteArray previous;
};
