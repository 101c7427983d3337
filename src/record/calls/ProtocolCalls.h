// The clinic's maintenance dosing protocol, from which the visit's dose advice is worked out.
#pragma once

#include "DoseProtocol.h"

#include <QString>

// "QXAMDOSE PROTOCOL": the clinic's own protocol, or the built-in one when the clinic keeps none
// or the server does not know the procedure (an older server). Any other fault reaches the caller.
TDoseProtocol FetchDoseProtocol(const QString &clinicKey);
