// The visit steps made with the pages, and what they ask of the window: a page to the front, an
// inner page, the end of the program.
#include "fAnticoagulator.h"

#include "ComplicationReport.h"
#include "ConsultPanel.h"
#include "DemographicsPage.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "LabOrders.h"
#include "PendingConsults.h"
#include "ReminderPanel.h"
#include "VisitCompletion.h"
#include "VisitDoseAdvice.h"
#include "VisitFilingLines.h"
#include "VisitLetters.h"
#include "VisitNote.h"
#include "VisitProfile.h"
#include "VisitReminder.h"

#include <QTabWidget>

// Creates the step objects in dependency order: a step that takes another by reference, as the
// note takes *Consults, is built after it.
void TfrmAnticoagulate::MakeVisitSteps() {
    // Both panels are made before VisitPages() runs, because it copies the member pointers as they
    // stand at that moment; panels made later would not reach the steps.
    ReminderPanel = new TReminderPanel(DemographicsPage);
    ConsultPanel = new TConsultPanel(ExitPage);
    const TVisitPages pages = VisitPages();
    Letters = new TVisitLetters(VisitSession, pages, Dialogs, this);
    Consults = new TPendingConsults(VisitSession, pages, Dialogs, this);
    Notes = new TVisitNote(VisitSession, pages, Dialogs, *Consults, this);
    // The note is refreshed when the exit page comes to the front, but only while FCreateProgress
    // is 99; page changes at any other value leave it alone.
    connect(pcMain, &QTabWidget::currentChanged, this, [this] {
        if (pcMain->currentWidget() == ExitPage && FCreateProgress == 99)
            Notes->RefreshNoteOnExitPage();
    });
    Reminder = new TVisitReminder(VisitSession, pages, Dialogs, this);
    Complications = new TComplicationReport(VisitSession, pages, Dialogs, this);
    Orders = new TLabOrders(VisitSession, pages, Dialogs, this);
    ProfileSteps = new TVisitProfile(VisitSession, pages, Dialogs, this);
    DoseAdvice = new TVisitDoseAdvice(VisitSession, pages, Dialogs, this);
    // Completion takes four earlier steps by reference, so those pointers are dereferenced here
    // and must already be set.
    Completion =
        new TVisitCompletion(VisitSession, pages, Dialogs, {*Orders, *ProfileSteps, *Notes, *Consults}, this);
    // A step made above but left out of this list could still emit its signals, yet the window
    // would not respond to them.
    for (TVisitStepBase *step : std::initializer_list<TVisitStepBase *>{
             Letters, Consults, Notes, Reminder, Complications, Orders, ProfileSteps, DoseAdvice, Completion})
        ConnectStep(step);
}

// Gathers the window's page pointers into one value that the steps are constructed with. It is a
// snapshot, so a page replaced afterwards would not show up in it.
TVisitPages TfrmAnticoagulate::VisitPages() const {
    TVisitPages pages;
    pages.Banner = Banner;
    pages.DemographicsPage = DemographicsPage;
    pages.PreferencesPage = PreferencesPage;
    pages.FlowsheetPage = FlowsheetPage;
    pages.InformationPage = InformationPage;
    // Three of the pages come from InformationPage, which therefore has to exist before this is
    // called.
    pages.OutsideLabPage = InformationPage->OutsideLab();
    pages.NewEntryPage = InformationPage->NewEntry();
    pages.ComplicationsPage = InformationPage->Complications();
    pages.ExitPage = ExitPage;
    pages.ReminderPanel = ReminderPanel;
    pages.ConsultPanel = ConsultPanel;
    return pages;
}

// Routes a step's requests to this window, so a step needs no knowledge of it. closeWanted goes
// through QWidget::close, so the window's close event can still refuse.
void TfrmAnticoagulate::ConnectStep(TVisitStepBase *step) {
    connect(step, &TVisitStepBase::pageWanted, this, &TfrmAnticoagulate::ShowPage);
    connect(step, &TVisitStepBase::innerPageWanted, this, &TfrmAnticoagulate::ShowInfoPage);
    connect(step, &TVisitStepBase::closeWanted, this, &QWidget::close);
}
