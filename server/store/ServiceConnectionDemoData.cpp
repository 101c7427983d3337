/*
 * Gives one demo patient five disability lines and four questions, of which only CV is suggested
 * as Yes.
 */
#include "ServiceConnectionDemoData.h"

#include "ServiceEligibility.h"

void addServiceConnectionDemoData(Store &store) {
    ServiceEligibility brennan(store);
    const qint64 patient = 1001;
    // The order here is the order shown, since addDisability numbers lines as they arrive; the
    // leading blanks are stored too.
    for (const char *line : {"Service Connected: 40%", "Rated Disabilities:", "   Tinnitus (10% SC)",
                             "   Lumbosacral strain (20% SC)", "   Hypertension (10% SC)"})
        brennan.addDisability(patient, QString::fromLatin1(line));
    brennan.addQuestion(patient, QStringLiteral("SC"), false);
    brennan.addQuestion(patient, QStringLiteral("AO"), false);
    brennan.addQuestion(patient, QStringLiteral("MST"), false);
    brennan.addQuestion(patient, QStringLiteral("CV"), true);
}
