// The weekdays on which a patient's INR may not be drawn, as the Exit page names them.
#pragma once

#include <QString>

// "35" gives "Wed Fri": digits 1-5 are Monday to Friday; anything else is ignored.
QString NoDrawDaysText(const QString &digits);
