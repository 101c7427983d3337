/*
 * Gives the one demo clinic it finds by name a six-band dosing protocol, stored through
 * DoseProtocols under that clinic's number.
 */
#include "DoseProtocolDemoData.h"

#include "Clinics.h"
#include "DoseProtocols.h"

#include "Clock.h"

void addDoseProtocolDemoData(Store &store) {
    Clinics clinics(store);
    for (const Clinic &clinic : clinics.clinics()) {
        if (clinic.name != QLatin1String("ANTICOAGULATION MAIN"))
            continue;
        // The bands run lowest first, and the last has no edge, so it takes every INR above the
        // others. With a goal of 2.0 to 3.0 the edges fall at 1.50, 2.00, 3.00, 4.00 and 5.00. The
        // L edges leave their own value out, so 2.00 is in goal; the H edges take theirs in, so
        // 4.00 still gets the 10% cut.
        DoseProtocolRecord protocol;
        protocol.name = QStringLiteral("Lakeside maintenance dosing");
        protocol.reviewed = Clock::today().addDays(-61);
        // Finer than the built-in protocol above the goal: two steps of omitted doses.
        protocol.bands = {
            {DoseBandEdge{u'L', -50, false}, 15, 0, 7,
             QStringLiteral("Well below goal: ask about missed doses, then raise the weekly dose by 15%.")},
            {DoseBandEdge{u'L', 0, false}, 10, 0, 14,
             QStringLiteral("Below goal: raise the weekly dose by 10%.")},
            {DoseBandEdge{u'H', 0, true}, 0, 0, std::nullopt,
             QStringLiteral("In goal: keep the weekly dose.")},
            {DoseBandEdge{u'H', 100, true}, -10, 0, 14,
             QStringLiteral("Above goal: lower the weekly dose by 10%.")},
            {DoseBandEdge{u'H', 200, true}, -15, 1, 7,
             QStringLiteral("Well above goal: omit one dose, then lower the weekly dose by 15%.")},
            {std::nullopt, -20, 2, 3,
             QStringLiteral(
                 "Far above goal: omit two doses, ask about bleeding, then lower the weekly dose by "
                 "20%.")},
        };
        DoseProtocols(store).set(clinic.ien, protocol, Clock::now());
    }
}
