// The dose advice beside the dosing box: worked out from the visit's INR in force, the profile's
// goal, the dose and strength in force and the clinic's protocol whenever one of them changes, and
// "Use advice" taken into the dosing box, the next draw and the letter's hold days. Nothing is
// filed from here; the user accepts or changes what it fills in as any other entry.
#pragma once

#include "VisitStepBase.h"

#include <QDate>
#include <QStringList>

class TVisitDoseAdvice : public TVisitStepBase {
    Q_OBJECT
public:
    TVisitDoseAdvice(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs, QObject *parent);

    // Once the chart is loaded: until then the goal, the dose and the INR are still arriving.
    void Start();
    void Refresh();

private:
    // The clinic's protocol, read from the server the first time the clinic's advice is wanted;
    // none when the server could not give it.
    std::optional<TDoseProtocol> ClinicProtocol();
    void UseAdvice(const QStringList &dayTablets, QDate recheckDate, int omitDoses);

    bool FStarted = false;
};
