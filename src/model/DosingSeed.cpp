#include "DosingSeed.h"

#include "QXFn.h"

QString DoseText(double value) {
    return QString::number(value, 'g', 6);
}

TDosingSeed DosingSeedFromLastVisit(const TFlowEntry &last) {
    TDosingSeed seed;
    // Without a strength the tablets cannot be worked out; the milligrams still can be shown.
    const double strength = TextToNumberDef(last.pillStrength(), 0);
    if (strength > 0)
        seed.pillStrength = last.pillStrength();
    for (const QString &mg : last.dailyDoses()) {
        seed.milligrams << mg;
        seed.tablets << (strength > 0 && !mg.isEmpty() ? DoseText(TextToNumberDef(mg, 0) / strength)
                                                       : QString());
    }
    seed.totalMilligrams = last.weeklyDose();
    if (strength > 0)
        seed.totalTablets = DoseText(TextToNumberDef(last.weeklyDose(), 0) / strength);
    return seed;
}

TDosingSeed DosingSeedForNewPatient(double defaultStrength) {
    TDosingSeed seed;
    seed.pillStrength = DoseText(defaultStrength);
    for (int day = 0; day < 7; ++day) {
        seed.tablets << QStringLiteral("1");
        seed.milligrams << DoseText(defaultStrength);
    }
    seed.totalTablets = QStringLiteral("7");
    seed.totalMilligrams = DoseText(7 * defaultStrength);
    return seed;
}
