#include "DosingSeed.h"

#include "DosingArithmetic.h"
#include "WorkstationFormats.h"

TDosingSeed DosingSeedFromLastVisit(const TFlowEntry &last, float defaultStrength) {
    // A strength that is not above 0 ("", "0", or text that is no number) cannot give tablets.
    const float strength = float(RecordNumbers::parse(last.pillStrength()).value_or(0));
    TDosingSeed seed;
    seed.pillStrength = strength > 0 ? strength : defaultStrength;
    const QString lastDailyDoses = last.piece(7);
    if (lastDailyDoses.isEmpty())
        seed.savedPillStrength = seed.pillStrength;
    else
        seed.milligrams = SeedMilligrams(lastDailyDoses);
    return seed;
}

TDosingSeed DosingSeedForNewPatient(float defaultStrength) {
    // No strength has been chosen yet, so a clinic chosen later brings its own default.
    return {defaultStrength, 0, {}};
}
