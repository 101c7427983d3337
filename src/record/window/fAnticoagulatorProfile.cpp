// The profile across the pages: "&Apply" puts the "Pt Preferences" page's permissions and notices
// into the banner, the goal reaches the chart, the draw-day restriction the Exit page, and
// "&Save/Exit" files the profile with AddTop.
#include "fAnticoagulator.h"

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

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>

void TfrmAnticoagulate::ConnectProfileHandlers() {
    connect(PreferencesPage->btnCUpdate, &QPushButton::clicked, this, &TfrmAnticoagulate::btnCUpdateClick);
    connect(PreferencesPage->btnSExit, &QPushButton::clicked, this, &TfrmAnticoagulate::btnSExitClick);
    connect(PreferencesPage, &TPreferencesPage::goalChanged, this, &TfrmAnticoagulate::cbxINRGoalChange);
    connect(PreferencesPage, &TPreferencesPage::noDrawDaysApplied, this,
            &TfrmAnticoagulate::NoDrawDaysApplied);
    connect(PreferencesPage, &TPreferencesPage::noDrawDaysCleared, this,
            &TfrmAnticoagulate::NoDrawDaysCleared);
    connect(PreferencesPage, &TPreferencesPage::clinicChosen, this, &TfrmAnticoagulate::cbxSiteChange);
    // A draw date is checked against the days ticked on the restriction panel, which are then
    // the ones filed.
    ExitPage->CheckedNoDrawDays = [this] { return NoDrawDays = PreferencesPage->CheckedNoDrawDays(); };
    connect(PreferencesPage, &TPreferencesPage::bridgingEligibleToggled, this,
            &TfrmAnticoagulate::ckbLMWHClick);
    connect(PreferencesPage, &TPreferencesPage::otherIndicationChosen, this,
            &TfrmAnticoagulate::OtherIndicationChosen);
    connect(PreferencesPage, &TPreferencesPage::bridgingCommentsWanted, this,
            &TfrmAnticoagulate::ckbViewBridgeClick);
    connect(PreferencesPage, &TPreferencesPage::dischargedToggled, this, &TfrmAnticoagulate::ckbDCClick);
    connect(PreferencesPage->edtICD9, &QLineEdit::textChanged, ExitPage, &TExitPage::ShowDiagnosisCode);
    // Leaving the page applies what the user changed on it, as "&Apply" would; no page is worked
    // on without a clinic.
    connect(pcMain, &QTabWidget::currentChanged, this,
            [this, previous = pcMain->currentWidget()](int) mutable {
                const bool left = previous == PreferencesPage;
                previous = pcMain->currentWidget();
                if (FCreateProgress != 99)
                    return;
                if (left)
                    btnCUpdateClick();
                if (previous != PreferencesPage && PreferencesPage->RefuseEmptyClinic())
                    ShowPage(PreferencesPage);
            });
}

void TfrmAnticoagulate::btnCUpdateClick() {
    const TPreferencesPage &page = *PreferencesPage;
    Banner->ShowIndication(page.cbxIndic->Text());
    const bool morning = page.ckbAMMeds->isChecked();
    Visit.AMMedsFlag = morning ? QStringLiteral("1") : QStringLiteral("0");
    Banner->ShowAMMeds(morning);

    const bool machine = page.ckbMsgMachine->isChecked();
    MessagePermission = machine ? QStringLiteral("2") : QStringLiteral("1");
    Banner->ShowMessagePermission(
        machine ? QStringLiteral("OK to leave anticoag information on answering machine. ")
                : QStringLiteral(
                      "Pt has not given permission to leave anticoag messages on answering machine. "));

    if (page.ckbDC->isChecked())
        ComplexityLevel = 2;
    else if (page.rbComplex->isChecked())
        ComplexityLevel = 1;
    else if (page.rbStandard->isChecked())
        ComplexityLevel = 0;
    Banner->ShowComplexity(ComplexityLevel);

    const bool signedAgreement = page.ckbSigned->isChecked();
    SignedAgreement = signedAgreement ? QStringLiteral("Y") : QStringLiteral("N");
    Banner->ShowAgreement(signedAgreement ? QStringLiteral("Pt has a signed agreement.")
                                          : QStringLiteral("NO signed agreement"));

    if (!page.ckbPeople->isChecked()) {
        PreferencesPage->PeopleChanged = false;
        Banner->ShowPeople(QString());
        return;
    }
    const QStringList lines = TPreferencesPage::MemoLines(page.memPeople);
    if (lines.isEmpty()) {
        PreferencesPage->ckbPeople->setChecked(false);
        PreferencesPage->PeopleChanged = false;
        Banner->ShowPeople(QString());
        return;
    }
    People = BuildPeopleText(lines);
    if (lines.first().trimmed().isEmpty()) {
        Banner->ShowPeople(QStringLiteral("Please enter person(s) allowed to take message"));
        ShowMessageBox(QStringLiteral("Please enter person(s) allowed to take message"),
                       QStringLiteral("Identify Person(s)"), MessageFlags::Ok);
        return;
    }
    Banner->ShowPeople(QStringLiteral("OK to leave anticoag message with ") + People.PeopleText);
}

void TfrmAnticoagulate::btnSExitClick() {
    if (ShowMessageBox(
            QStringLiteral("This will update heading information in the file and exit the program. "
                           "No flow sheet entry will be made. OK?"),
            QStringLiteral("Update Preferences & Exit"),
            MessageFlags::YesNo | MessageFlags::IconQuestion) != MessageButton::Yes)
        return;
    btnCUpdateClick();
    KeepDueReminderIfWanted();
    if (!AddTop())
        return;
    if (PreferencesPage->ckbDC->isChecked()) {
        try {
            if (const auto problem = EraseFromTeamList(Session.PatientIEN, Params.ClinicName))
                ShowMessageBox(*problem, QStringLiteral("Clinic Parameter Undefined"), MessageFlags::Ok);
        } catch (const EBrokerError &error) {
            ErrorDisplay::show(error.Message);
        }
    }
    close();
}

void TfrmAnticoagulate::KeepDueReminderIfWanted() {
    if (!FilingClearsDueReminder(Profile, ReminderState))
        return;
    // Keeping it files it as it stands, and the next start shows it as due again.
    if (ShowMessageBox(QStringLiteral("The reminder due today will be cleared.\r\nKeep it instead?"),
                       QStringLiteral("Reminder Due Today"),
                       MessageFlags::YesNo | MessageFlags::IconQuestion) == MessageButton::Yes)
        ReminderState = ReminderSet;
}

bool TfrmAnticoagulate::AddTop() {
    std::optional<QString> refusal;
    try {
        refusal = FileProfile(ProfileToFile());
    } catch (const EBrokerError &error) {
        refusal = error.Message;
    }
    if (!refusal)
        return true;
    // Everything the user entered stays where it is, to be filed again.
    ShowMessageBox(*refusal, QStringLiteral("Profile Not Saved"), MessageFlags::IconError);
    return false;
}

TProfileFiling TfrmAnticoagulate::ProfileToFile() const {
    const TPreferencesPage &page = *PreferencesPage;
    TProfileFiling p;
    p.PatientIEN = Session.PatientIEN;
    p.Goal = page.Goal();
    p.IndicationText = page.cbxIndic->Text();
    p.IndicationCode = page.edtICD9->text();
    p.NextDraw = ExitPage->dtpNextDraw->date();
    p.AppointmentTimeShown = !ExitPage->dtpNextTime->isHidden();
    p.AppointmentTime = ExitPage->dtpNextTime->time();
    p.DischargedFromClinic = page.ckbDC->isChecked();
    p.StartDate = page.edtSDate->text();
    p.StopDate = page.edtStopDate->text();
    p.Duration = page.edtDuration->text();
    p.SignedAgreement = SignedAgreement == QLatin1String("Y");
    p.OrientationDate = page.edtOrientDate->text();
    p.ComplexityLevel = ComplexityLevel;
    p.MessagePermission = MessagePermission;
    p.AMMedsFlag = Visit.AMMedsFlag;
    p.TempSaveMarker = Profile.TempSaveMarker();
    p.FeeBasisType = Profile.piece(14).toInt();
    p.ProviderIEN = Session.ProviderIEN;
    p.ReminderState = ReminderState;
    if (const auto date = Profile.ReminderDate())
        p.ReminderDate = *date;
    p.ReminderLines = Profile.ReminderLines;
    p.NextDayCallback = ExitPage->ckbCallback->isChecked();
    p.NoDrawDays = NoDrawDays;
    p.SpecialInstructions = TPreferencesPage::MemoLines(page.memSpecInstr);
    p.SpecialInstrChanged = page.SpecialInstrChanged;
    p.Risks = TPreferencesPage::MemoLines(page.memRisk);
    p.RisksChanged = page.RisksChanged;
    p.People = TPreferencesPage::MemoLines(page.memPeople);
    p.PeopleChanged = page.PeopleChanged;
    p.BridgingEligible = page.ckbLMWH->isChecked();
    // Until the comments are opened in this session the dialog's memo is empty, and the server
    // keeps the comments it has.
    if (BridgeCommentDlg)
        p.BridgeComments = TPreferencesPage::MemoLines(BridgeCommentDlg->memBridge);
    p.ClinicKey = Session.ClinicKey;
    return p;
}

void TfrmAnticoagulate::cbxINRGoalChange(const QString &goal) {
    if (FCreateProgress < 99)
        return;
    DemographicsPage->SetChartGoal(goal);
    DemographicsPage->GreyPercentInGoal();
    if (goal == QLatin1String("Other"))
        return;
    Banner->ShowGoal(goal);
    Banner->ColourLastInr(goal);
}

void TfrmAnticoagulate::ckbDCClick(bool discharged) {
    Banner->ShowComplexity(discharged ? 2 : 0);
    ExitPage->ShowDischarged(discharged, Params, Clock::today());
}

void TfrmAnticoagulate::NoDrawDaysApplied(const QString &digits) {
    NoDrawDays = digits;
    ExitPage->ShowNoDrawDays(NoDrawDaysText(digits));
}

void TfrmAnticoagulate::NoDrawDaysCleared() {
    NoDrawDays.clear();
    ExitPage->ShowNoDrawDays(QString());
}

void TfrmAnticoagulate::cbxSiteChange(const QString &clinicKey) {
    if (FCreateProgress != 99)
        return;
    Session.ClinicKey = clinicKey;
    Session.ClinicChanged = clinicKey != Session.StartClinicKey;
    if (!FetchClinicParameters(Params, clinicKey, Session.EncounterDateTime)) {
        ShowMessageBox(
            QStringLiteral("Anticoagulation Management Parameters must be set prior to using this program."),
            QStringLiteral("Configuration Required"), MessageFlags::Ok);
        return;
    }
    Visit.UseAppointmentTime = Params.UseAppointmentTime;
    ApplyClinicParametersToPages();
    InformationPage->tsNewFSEntry->ShowClinicDefaultStrength(float(Params.DefaultPillStrength));
    // The new clinic's orders are not offered for a patient being discharged.
    if (PreferencesPage->ckbDC->isChecked())
        ExitPage->ShowDischarged(true, Params, Clock::today());
    LoadIndications();
    Session.EncounterDateTime = FetchAppointmentMatch(Session.PatientIEN, Session.ClinicKey);
}

TBridgeCommentDlg &TfrmAnticoagulate::BridgingDialog() {
    if (!BridgeCommentDlg)
        BridgeCommentDlg = new TBridgeCommentDlg(this);
    return *BridgeCommentDlg;
}

void TfrmAnticoagulate::ckbLMWHClick(bool eligible) {
    TBridgeCommentDlg &dialog = BridgingDialog();
    if (!eligible) {
        dialog.memBridge->clear();
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        dialog.memBridge->clear();
}

void TfrmAnticoagulate::ckbViewBridgeClick() {
    TBridgeCommentDlg &dialog = BridgingDialog();
    if (!BridgeComments.isEmpty())
        dialog.memBridge->setPlainText(BridgeComments.join(u'\n'));
    if (dialog.exec() == QDialog::Accepted)
        BridgeComments = TPreferencesPage::MemoLines(dialog.memBridge);
    else
        dialog.memBridge->setPlainText(BridgeComments.join(u'\n'));
    PreferencesPage->ckbViewBridge->setChecked(false);
}

void TfrmAnticoagulate::OtherIndicationChosen() {
    const QString chosen = LookupIndicationDiagnosis(this, Params.FICD10Active, Session.EncounterDateTime);
    const TLookedUpIndication indication = ParseLookedUpIndication(chosen);
    PreferencesPage->ShowChosenIndication(indication.code, indication.text);
}
