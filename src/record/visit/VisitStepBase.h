// What every visit step shares: the visit in progress, the pages it reads and shows, and the
// requests it makes of whoever shows the pages (a page to the front, the window closed).
#pragma once

#include "VisitPages.h"
#include "VisitSession.h"

#include <QObject>

class TVisitStepBase : public QObject {
    Q_OBJECT
signals:
    void pageWanted(QWidget *page);
    // An inner page of "Enter Information".
    void innerPageWanted(QWidget *innerPage);
    // The visit is over: the window closes, which gives the record lock back.
    void closeWanted();

protected:
    TVisitStepBase(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs, QObject *parent)
        : QObject(parent), VisitSession(visit), Session(visit.Session), Params(visit.Params),
          Profile(visit.Profile), Flowsheet(visit.Flowsheet), Visit(visit.Visit), Pages(pages),
          Dialogs(dialogs) {}

    TVisitSession &VisitSession;
    TPatientSession &Session;
    TClinicParameters &Params;
    TProfileRecord &Profile;
    TFlowsheetRecord &Flowsheet;
    TVisitEntry &Visit;
    const TVisitPages Pages;
    TVisitDialogs &Dialogs;
};
