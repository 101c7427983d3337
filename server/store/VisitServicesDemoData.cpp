/*
 * Seeds a store with two orderable laboratory items and three consult requests for one service,
 * two of them for the same patient. Both parts write through the store passed in, by way of
 * LabOrders and Consults. Request dates are offsets from the current day, so the requests look
 * equally old whenever the data is loaded.
 */
#include "VisitServicesDemoData.h"

#include "Consults.h"
#include "LabOrders.h"

#include "Clock.h"

void addVisitServicesDemoData(Store &store) {
    LabOrders orders(store);
    orders.addOrderableItem(4821, QStringLiteral("PROTIME/INR"));
    orders.addOrderableItem(4822, QStringLiteral("CBC WITH DIFFERENTIAL"));

    // Shared by the three requests, so that they carry the same service name to the letter.
    const QString service = QStringLiteral("ANTICOAGULATION CONSULT");
    // Read once, so the requests stay 3, 10 and 2 days old relative to each other even if midnight
    // passes during the run.
    const QDate today = Clock::today();
    Consults consults(store);
    // Raymond Holloway: back on warfarin after his bleed, referred by his hospital team.
    consults.add({0,
                  1005,
                  service,
                  today.addDays(-3),
                  QStringLiteral("HOSPITALIST,ANNA"),
                  QStringLiteral("Resume warfarin after GI bleed; please manage INR"),
                  {},
                  {},
                  {},
                  {}});
    // Josephine Delacroix: two requests, from her surgeon and from her primary care clinic.
    consults.add({0,
                  1004,
                  service,
                  today.addDays(-10),
                  QStringLiteral("SURGEON,PAUL"),
                  QStringLiteral("Peri-operative anticoagulation plan for knee replacement"),
                  {},
                  {},
                  {},
                  {}});
    consults.add({0,
                  1004,
                  service,
                  today.addDays(-2),
                  QStringLiteral("PRIMARY,CARE"),
                  QStringLiteral("Recurrent DVT, please review warfarin goal"),
                  {},
                  {},
                  {},
                  {}});
}
