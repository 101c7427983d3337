// The credential scramble table must match the one of the clinical server the workstation talks
// to. A site with its own table names its file in the machine-wide broker settings; the tool and
// anticoag-rpc load it once before they connect.
#pragma once

#include <QString>

// The machine-wide key and value that name the site's table file.
inline constexpr auto ScrambleTableKey = "Software\\Tarsa\\Broker";
inline constexpr auto ScrambleTableValue = "ScrambleTable";

// Makes the named table current (the built-in one when no file is named). False with a reason in
// *error when the file cannot be read or is not a table; the current table is then left as it was.
bool LoadSiteScrambleTable(QString *error);
