/*
 * Reads the date text of the INR in force as a date.
 */
#include "VisitSession.h"

#include "WorkstationFormats.h"

std::optional<QDate> TInrInForce::Day() const {
    return WorkstationFormats::parseShortDate(date);
}
