// The window's side of the reminder: the panel's outcome becomes the reminder state and the
// profile's reminder, filed at once when the user leaves now, else with the profile.
#include "fAnticoagulator.h"

#include "ComplicationsPage.h"
#include "ConsultPanel.h"
#include "DemographicsPage.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "MessageBox.h"
#include "ReminderPanel.h"
#include "Trpcb.h"
#include "VisitServiceCalls.h"
#include "WorkstationFormats.h"

#include <QPushButton>

void TfrmAnticoagulate::ConnectVisitServices() {
    ReminderPanel = new TReminderPanel(DemographicsPage);
    ConsultPanel = new TConsultPanel(ExitPage);
    connect(DemographicsPage->btnRemind, &QPushButton::clicked, this, [this] { btnRemindClick(); });
    connect(ReminderPanel, &TReminderPanel::reminderAccepted, this,
            [this](QDate date, const QStringList &lines) { ReminderAccepted(date, lines); });
    connect(ReminderPanel, &TReminderPanel::reminderCleared, this, [this] { ReminderCleared(); });
    connect(ConsultPanel, &TConsultPanel::consultChosen, this,
            [this](const QString &line) { ResolveConsult(line); });
    connect(ConsultPanel, &TConsultPanel::cancelled, this, [this] { LeaveConsults(); });
    connect(InformationPage->tsComplications->btnCompExit, &QPushButton::clicked, this,
            [this] { btnCompExitClick(); });
}

void TfrmAnticoagulate::btnRemindClick() {
    const bool setting = DemographicsPage->btnRemind->text() == QLatin1String("Set &Reminder");
    ReminderPanel->Open(setting ? std::nullopt : Profile.ReminderDate(), Profile.ReminderLines);
}

void TfrmAnticoagulate::ReminderAccepted(QDate date, const QStringList &lines) {
    ReminderState = ReminderSet;
    Profile.SetReminder(date, lines);
    DemographicsPage->ShowReminderSet();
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
    close();
}

void TfrmAnticoagulate::ReminderCleared() {
    ReminderState = ReminderDue;
    // Cleared, not due: activation has nothing to show.
    VisitSession.Progress.Mark(TVisitStep::ReminderShown);
    Profile.SetReminder(std::nullopt, {});
    DemographicsPage->btnRemind->setText(QStringLiteral("Set &Reminder"));
    ShowMessageBox(QStringLiteral("Reminder will be eliminated upon completion."),
                   QStringLiteral("Reminder Cleared"), MessageFlags::IconWarning);
}
