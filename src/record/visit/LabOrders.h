// Local lab orders for the next draw, as the "Labs" boxes of the "Exit" page ask.
#pragma once

#include "VisitStepBase.h"

class TLabOrders : public TVisitStepBase {
    Q_OBJECT
public:
    TLabOrders(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs, QObject *parent)
        : TVisitStepBase(visit, pages, dialogs, parent) {}

    bool Wanted() const;
    // The ordering provider is chosen first when the user's keys require one.
    void Place();

private:
    // One order of the given orderable item; false when it was not placed (the reason shown).
    bool PlaceOne(const QString &orderableItem, const QString &orderingProvider);
};
