// The steps of entering a visit that cross pages: an outside INR and HCT against the last ones,
// a past INR and what it switches off on the Exit page, cancelling an outside INR, clearing the
// INR for a visit without one, the next draw counted from the INR in force, and a dosing change
// kept in view until it is settled.
#pragma once

#include "VisitStepBase.h"

#include <QDate>

class TVisitEntrySteps : public TVisitStepBase {
    Q_OBJECT
public:
    TVisitEntrySteps(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs, QObject *parent);

    // The INR in force is the session's; the banner shows it.
    void ShowInrInForce(const QString &value, const QString &date);
    void RefreshEntrySummary();
    // A schedule being changed is accepted or cancelled before its page is left.
    void KeepDosingChangeInView();

signals:
    // The INR in force is another now: an outside one, a cleared one, or the one before them.
    void inrInForceShown();

private:
    void ChooseDrawInterval(int days);
    void AcceptOutsideLab(QDate date, const QString &inr, const QString &hct);
    void PlaceOutsideInr(QDate date, const QString &inr);
    void ShowOutsideInrOnBanner(const QString &inr, QDate date);
    void CancelOutsideInr();
    // False when the user keeps the newer HCT on record, which empties the outside one.
    bool PlaceOutsideHct(QDate date, const QString &hct);
    void ChoosePastInr(bool past);
    void ClearInr(bool clear);
    void MarkMissedAppointment();
};
