// The reminder: "Set &Reminder" / "View &Reminder" opens its panel on the "Demographics" page; the
// panel's outcome becomes the reminder state and the profile's reminder, filed at once when the
// user leaves now, else with the profile.
#pragma once

#include "VisitStepBase.h"

#include <QDate>

class TVisitReminder : public TVisitStepBase {
    Q_OBJECT
public:
    TVisitReminder(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs, QObject *parent);

    void Open();

private:
    void Accepted(QDate date, const QStringList &lines);
    void Cleared();
};
