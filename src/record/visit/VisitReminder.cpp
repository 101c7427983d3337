// The reminder: the panel's outcome becomes the reminder state and the profile's reminder, filed
// at once when the user leaves now, else with the profile.
#include "VisitReminder.h"

#include "DemographicsPage.h"
#include "MessageBox.h"
#include "ReminderPanel.h"
#include "Trpcb.h"
#include "VisitServiceCalls.h"
#include "WorkstationFormats.h"

TVisitReminder::TVisitReminder(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs,
                               QObject *parent)
    : TVisitStepBase(visit, pages, dialogs, parent) {
    connect(Pages.DemographicsPage, &TDemographicsPage::reminderWanted, this, &TVisitReminder::Open);
    connect(Pages.ReminderPanel, &TReminderPanel::reminderAccepted, this, &TVisitReminder::Accepted);
    connect(Pages.ReminderPanel, &TReminderPanel::reminderCleared, this, &TVisitReminder::Cleared);
}

void TVisitReminder::Open() {
    const bool setting = Pages.DemographicsPage->OffersNewReminder();
    Pages.ReminderPanel->Open(setting ? std::nullopt : Profile.ReminderDate(), Profile.ReminderLines);
}

void TVisitReminder::Accepted(QDate date, const QStringList &lines) {
    VisitSession.ReminderState = ReminderSet;
    Profile.SetReminder(date, lines);
    Pages.DemographicsPage->ShowReminderSet();
    ShowMessageBox(QStringLiteral("Reminder Set"), QStringLiteral("Reminder Complete"),
                   MessageFlags::IconInformation);
    // A new patient's reminder waits for the enrolment, which files the profile.
    if (Session.IsNewPatient != 0)
        return;
    if (ShowMessageBox(QStringLiteral("Do you want to EXIT the program at this time?"),
                       QStringLiteral("Exit Now?"),
                       MessageFlags::YesNo | MessageFlags::IconQuestion) != MessageButton::Yes)
        return;
    std::optional<QString> refusal;
    try {
        refusal = FileReminder(Session.PatientIEN, WorkstationFormats::shortDate(date), lines);
    } catch (const EBrokerError &error) {
        refusal = error.Message;
    }
    if (refusal) {
        // The reminder stays set, to be filed with the profile or tried again.
        ShowMessageBox(*refusal, QStringLiteral("Reminder Not Saved"), MessageFlags::IconError);
        return;
    }
    emit closeWanted();
}

void TVisitReminder::Cleared() {
    VisitSession.ReminderState = ReminderDue;
    // Cleared, not due: activation has nothing to show.
    VisitSession.Progress.Mark(TVisitStep::ReminderShown);
    Profile.SetReminder(std::nullopt, {});
    Pages.DemographicsPage->ShowReminderCleared();
    ShowMessageBox(QStringLiteral("Reminder will be eliminated upon completion."),
                   QStringLiteral("Reminder Cleared"), MessageFlags::IconWarning);
}
