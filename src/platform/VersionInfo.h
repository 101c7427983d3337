// The program's own version information (embedded at build time from the project's version),
// its executable's path and link date: for the splash window and the About box.
#pragma once

#include <QDate>
#include <QString>

namespace VersionInfo {

// A value of the version information embedded in the given file ("FileVersion", "ProductName",
// "ProductVersion", "CompanyName", "FileDescription", "LegalCopyright"); "" when the file has
// none, cannot be read or lacks that value.
QString fileValue(const QString &fileName, const QString &valueName);

// The same for the running program, without reading its file.
QString ownValue(const QString &valueName);

QString executablePath();

// When the executable was linked: the date its file was written.
QDate linkDate();

} // namespace VersionInfo
