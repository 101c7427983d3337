// A profile as "QXAM1 ACDATA" answers it, for the filings that keep the version they replace.
#pragma once

#include <QString>

struct Profile;

// The answer's lines joined by line feeds, with the chart lock piece "0".
QString profileVersionText(const Profile &profile);
