// The profile across the pages: "&Apply" puts the "Pt Preferences" page's permissions and notices
// into the banner and the session, the draw-day restriction reaches the Exit page, bridging has
// its comments, and "&Save/Exit" files the profile.
#include "VisitProfile.h"

#include "ClinicCalls.h"
#include "Clock.h"
#include "DemographicsPage.h"
#include "DrawDayRestriction.h"
#include "EnterInformationPage.h"
#include "ErrorDisplay.h"
#include "ExitPage.h"
#include "Indications.h"
#include "MessageBox.h"
#include "NewEntryPage.h"
#include "PatientBanner.h"
#include "PreferencesPage.h"
#include "ProfileCalls.h"
#include "QXCtrls.h"
#include "QXFn.h"
#include "Trpcb.h"
#include "fBridgeCommentsDialog.h"
#include "fGVXLex.h"

// Wires the "Pt Preferences" page to the visit. Most signals end in a method here that updates the
// session, the banner or the Exit page; a changed indication code goes straight to the Exit page
// and leaves the session alone.
TVisitProfile::TVisitProfile(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs,
                             QObject *parent)
    : TVisitStepBase(visit, pages, dialogs, parent) {
    TPreferencesPage *page = Pages.PreferencesPage;
    connect(page, &TPreferencesPage::applyClicked, this, &TVisitProfile::Apply);
    connect(page, &TPreferencesPage::saveExitClicked, this, &TVisitProfile::SaveAndExit);
    connect(page, &TPreferencesPage::noDrawDaysApplied, this, &TVisitProfile::NoDrawDaysApplied);
    connect(page, &TPreferencesPage::noDrawDaysCleared, this, &TVisitProfile::NoDrawDaysCleared);
    // A draw date is checked against the days ticked on the restriction panel, which are then
    // the ones filed.
    Pages.ExitPage->CheckedNoDrawDays = [this] {
        return VisitSession.NoDrawDays = Pages.PreferencesPage->CheckedNoDrawDays();
    };
    connect(page, &TPreferencesPage::bridgingEligibleToggled, this, &TVisitProfile::BridgingEligible);
    connect(page, &TPreferencesPage::otherIndicationChosen, this, &TVisitProfile::OtherIndicationChosen);
    connect(page, &TPreferencesPage::bridgingCommentsWanted, this, &TVisitProfile::ViewBridging);
    connect(page, &TPreferencesPage::dischargedToggled, this, &TVisitProfile::ShowDischarged);
    connect(page, &TPreferencesPage::indicationCodeChanged, Pages.ExitPage, &TExitPage::ShowDiagnosisCode);
}

// Copies the page's choices into the session and the banner. ToFile reads the morning flag,
// message permission, complexity and agreement from the session, so a change to these on the page
// is filed only after Apply has run; goal, indication, dates and the text lists it reads from the
// page itself.
void TVisitProfile::Apply() {
    const TPreferencesPage &page = *Pages.PreferencesPage;
    Pages.Banner->ShowIndication(page.IndicationText());
    const bool morning = page.TakesMedsInMorning();
    Visit.AMMedsFlag = morning ? QStringLiteral("1") : QStringLiteral("0");
    Pages.Banner->ShowAMMeds(morning);

    const bool machine = page.MessageOnMachine();
    // "2" means a message may be left on the machine, "1" that it may not. The session starts with
    // "0", which Apply never writes, so after one Apply the value is a definite answer.
    VisitSession.MessagePermission = machine ? QStringLiteral("2") : QStringLiteral("1");
    Pages.Banner->ShowMessagePermission(
        machine ? QStringLiteral("OK to leave anticoag information on answering machine. ")
                : QStringLiteral(
                      "Pt has not given permission to leave anticoag messages on answering machine. "));

    // Discharge is tested first and wins over the other two. When none of the three is chosen, the
    // level already in the session stays and is what the banner shows.
    if (page.Discharged())
        VisitSession.ComplexityLevel = 2;
    else if (page.Complex())
        VisitSession.ComplexityLevel = 1;
    else if (page.Standard())
        VisitSession.ComplexityLevel = 0;
    Pages.Banner->ShowComplexity(VisitSession.ComplexityLevel);

    const bool signedAgreement = page.SignedAgreement();
    VisitSession.SignedAgreement = signedAgreement ? QStringLiteral("Y") : QStringLiteral("N");
    Pages.Banner->ShowAgreement(signedAgreement ? QStringLiteral("Pt has a signed agreement.")
                                                : QStringLiteral("NO signed agreement"));

    if (!page.PeopleChecked()) {
        Pages.PreferencesPage->ForgetPeopleEdits();
        Pages.Banner->ShowPeople(QString());
        return;
    }
    const QStringList lines = page.PeopleLines();
    // A ticked box with no lines counts as unticked: the box is cleared and the banner emptied, as
    // in the branch above.
    if (lines.isEmpty()) {
        Pages.PreferencesPage->UncheckPeople();
        Pages.PreferencesPage->ForgetPeopleEdits();
        Pages.Banner->ShowPeople(QString());
        return;
    }
    VisitSession.People = BuildPeopleText(lines);
    // Only the first line is tested. The lines "" and "Daughter" bring up the prompt, while
    // "Daughter" and "" pass and reach the banner through BuildPeopleText.
    if (lines.first().trimmed().isEmpty()) {
        Pages.Banner->ShowPeople(QStringLiteral("Please enter person(s) allowed to take message"));
        ShowMessageBox(QStringLiteral("Please enter person(s) allowed to take message"),
                       QStringLiteral("Identify Person(s)"), MessageFlags::Ok);
        return;
    }
    Pages.Banner->ShowPeople(QStringLiteral("OK to leave anticoag message with ") +
                             VisitSession.People.PeopleText);
}

// The order matters. Apply comes first because ToFile reads the session it fills, and the reminder
// question precedes File because the answer changes the ReminderState that is filed. The team list
// is touched only once the profile is filed, and a refused filing leaves the window open.
void TVisitProfile::SaveAndExit() {
    if (ShowMessageBox(
            QStringLiteral("This will update heading information in the file and exit the program. "
                           "No flow sheet entry will be made. OK?"),
            QStringLiteral("Update Preferences & Exit"),
            MessageFlags::YesNo | MessageFlags::IconQuestion) != MessageButton::Yes)
        return;
    Apply();
    KeepDueReminderIfWanted();
    if (!File())
        return;
    if (Pages.PreferencesPage->Discharged()) {
        // The profile is already filed here, so neither a reported problem nor a broker error
        // stops the window from closing; each is only shown.
        try {
            if (const auto problem = EraseFromTeamList(Session.PatientIEN, Params.ClinicName))
                ShowMessageBox(*problem, QStringLiteral("Clinic Parameter Undefined"), MessageFlags::Ok);
        } catch (const EBrokerError &error) {
            ErrorDisplay::show(error.Message);
        }
    }
    emit closeWanted();
}

// Asks only when filing would clear a due reminder. Yes turns the state into ReminderSet, which
// ToFile then copies; any other answer leaves the state alone and the reminder goes.
void TVisitProfile::KeepDueReminderIfWanted() {
    if (!FilingClearsDueReminder(Profile, VisitSession.ReminderState))
        return;
    // Keeping it files it as it stands, and the next start shows it as due again.
    if (ShowMessageBox(QStringLiteral("The reminder due today will be cleared.\r\nKeep it instead?"),
                       QStringLiteral("Reminder Due Today"),
                       MessageFlags::YesNo | MessageFlags::IconQuestion) == MessageButton::Yes)
        VisitSession.ReminderState = ReminderSet;
}

// Folds two failures into one optional: the server's refusal comes back as text, and a broker
// error supplies its message. An empty optional means the profile was filed. Exceptions of other
// types pass through to the caller.
bool TVisitProfile::File() {
    std::optional<QString> refusal;
    try {
        refusal = FileProfile(ToFile());
    } catch (const EBrokerError &error) {
        refusal = error.Message;
    }
    if (!refusal)
        return true;
    // Everything the user entered stays where it is, to be filed again.
    ShowMessageBox(*refusal, QStringLiteral("Profile Not Saved"), MessageFlags::IconError);
    return false;
}

// Gathers the filing from the pages, the session and the loaded profile without changing any of
// them, so it can be called again after a refusal and picks up what the user has altered since.
TProfileFiling TVisitProfile::ToFile() const {
    const TPreferencesPage &page = *Pages.PreferencesPage;
    TProfileFiling p;
    p.PatientIEN = Session.PatientIEN;
    p.Goal = page.Goal();
    p.IndicationText = page.IndicationText();
    p.IndicationCode = page.IndicationCode();
    p.NextDraw = Pages.ExitPage->NextDraw();
    // Whether a time is shown travels apart from the time itself, since PickedTime is read even
    // when AppointmentTime is empty.
    p.AppointmentTimeShown = Pages.ExitPage->AppointmentTime().has_value();
    p.AppointmentTime = Pages.ExitPage->PickedTime();
    p.DischargedFromClinic = page.Discharged();
    p.StartDate = page.StartDate();
    p.StopDate = page.StopDate();
    p.Duration = page.Duration();
    p.SignedAgreement = VisitSession.SignedAgreement == QLatin1String("Y");
    p.OrientationDate = page.OrientationDate();
    p.ComplexityLevel = VisitSession.ComplexityLevel;
    p.MessagePermission = VisitSession.MessagePermission;
    p.AMMedsFlag = Visit.AMMedsFlag;
    p.TempSaveMarker = Profile.TempSaveMarker();
    // A piece that is empty or not a number becomes 0.
    p.FeeBasisType = Profile.piece(14).toInt();
    p.ProviderIEN = Session.ProviderIEN;
    p.ReminderState = VisitSession.ReminderState;
    if (const auto date = Profile.ReminderDate())
        p.ReminderDate = *date;
    p.ReminderLines = Profile.ReminderLines;
    p.NextDayCallback = Pages.ExitPage->NextDayCallback();
    p.NoDrawDays = VisitSession.NoDrawDays;
    // Special instructions, risks and people each go with a flag telling whether the user edited
    // them, so the text and its flag must be kept in step.
    p.SpecialInstructions = page.SpecialInstructionLines();
    p.SpecialInstrChanged = page.SpecialInstructionsEdited();
    p.Risks = page.RiskLines();
    p.RisksChanged = page.RisksEdited();
    p.People = page.PeopleLines();
    p.PeopleChanged = page.PeopleEdited();
    p.BridgingEligible = page.BridgingEligible();
    // Until the comments are opened in this session the dialog's memo is empty, and the server
    // keeps the comments it has.
    if (Dialogs.BridgeCommentDlg)
        p.BridgeComments = Dialogs.BridgeCommentDlg->Lines();
    p.ClinicKey = Session.ClinicKey;
    return p;
}

// Acts as soon as the box is toggled, on the display only: 2 is the discharged level and 0 the
// standard one, as in Apply, which is where the session's ComplexityLevel changes.
void TVisitProfile::ShowDischarged(bool discharged) {
    Pages.Banner->ShowComplexity(discharged ? 2 : 0);
    Pages.ExitPage->ShowDischarged(discharged, Params, Clock::today());
}

// The session keeps the digits, which ToFile files, while the Exit page gets them as readable
// text.
void TVisitProfile::NoDrawDaysApplied(const QString &digits) {
    VisitSession.NoDrawDays = digits;
    Pages.ExitPage->ShowNoDrawDays(NoDrawDaysText(digits));
}

void TVisitProfile::NoDrawDaysCleared() {
    VisitSession.NoDrawDays.clear();
    Pages.ExitPage->ShowNoDrawDays(QString());
}

// Taking eligibility away clears the dialog, and so does leaving it without accepting. The
// comments stay in the dialog, where ToFile reads them; the session's BridgeComments are not
// written here.
void TVisitProfile::BridgingEligible(bool eligible) {
    TBridgeCommentDlg &dialog = Dialogs.Bridging();
    if (!eligible) {
        dialog.Clear();
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        dialog.Clear();
}

void TVisitProfile::ViewBridging() {
    TBridgeCommentDlg &dialog = Dialogs.Bridging();
    // The session's comments are loaded only when there are some, so an empty list does not
    // replace what the dialog already holds.
    if (!VisitSession.BridgeComments.isEmpty())
        dialog.ShowLines(VisitSession.BridgeComments);
    // Accepting copies the dialog's lines into the session. Otherwise the session's lines go back
    // into the dialog, because ToFile files what the dialog holds and would take up the abandoned
    // edits.
    if (dialog.exec() == QDialog::Accepted)
        VisitSession.BridgeComments = dialog.Lines();
    else
        dialog.ShowLines(VisitSession.BridgeComments);
    Pages.PreferencesPage->EndBridgingView();
}

// The chosen code and text go to the page alone. The banner shows the new text at the next Apply,
// and ToFile reads both from the page.
void TVisitProfile::OtherIndicationChosen() {
    const QString chosen = LookupIndicationDiagnosis(Pages.PreferencesPage->window(), Params.FICD10Active,
                                                     Session.EncounterDateTime);
    const TLookedUpIndication indication = ParseLookedUpIndication(chosen);
    Pages.PreferencesPage->ShowChosenIndication(indication.code, indication.text);
}
