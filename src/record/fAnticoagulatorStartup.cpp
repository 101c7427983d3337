// The start-up sequence of the main window: sign on, find and lock the patient, read the clinic's
// parameters and load the patient's data. Each step runs only when the ones before it succeeded;
// a stop shows its message and the window is never shown.
#include "fAnticoagulator.h"

#include "Clock.h"
#include "LastInr.h"
#include "MessageBox.h"
#include "QXCtrls.h"
#include "QXFn.h"
#include "QXNet.h"
#include "ScreenReader.h"
#include "Trpcb.h"
#include "WorkstationFormats.h"
#include "fxBroker.h"
#include "uInit.h"

#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>

namespace {

const QString applicationContext = QStringLiteral("QXAM ANTICOAGULATION CONTEXT");
const QString configurationRequired = QStringLiteral("Configuration Required");

QStringList results() {
    return SharedBroker()->Results();
}

QDate shortDateOr(const QString &text, QDate fallback) {
    const auto date = WorkstationFormats::parseShortDate(text);
    return date ? *date : fallback;
}

QString numberText(double value) {
    return QString::number(value, 'g', 6);
}

// Marks a field the user must fill for a new patient.
void markRequired(QWidget *field) {
    field->setStyleSheet(field->styleSheet() + QStringLiteral("background-color: yellow;"));
}

// The session's opening shows every connection error itself, except a sign-on that was not
// completed; a context that could not be opened raises none. Those two are told here, the others
// would be told twice.
bool FailureNotYetShown(TRPCBroker &broker) {
    const QString error = broker.RPCBError();
    return !error.isEmpty() &&
           (broker.Connected() || error.contains(QLatin1String("Sign-on was not completed.")));
}

QString requiredCaption(const QString &caption) {
    return caption.startsWith(QLatin1String("* ")) ? caption : QStringLiteral("* ") + caption;
}

} // namespace

bool TfrmAnticoagulate::FormCreate(const QStringList &arguments) {
    Session.PatientIEN.clear();
    AppointmentTimeText.clear();
    UseAppointmentTime = false;
    PatientInstructions.clear();
    PartialTabletWarned = false;
    ExcessiveDoseWarned = false;
    IndicChanging = false;
    FCreateProgress = 10;

    // The timer runs from here on, while the sign-on window waits too.
    StartInactivityTimer([this] { TimeOutAction(); }, [this] { return TimeoutCondition(); });
    SetLogCapacity(50);
    FCreateProgress = 30;

    if (!OpenServerSession(applicationContext, arguments)) {
        // A time-out while the sign-on waited ends the program without a word.
        if (!GetTimedOut() && FailureNotYetShown(*SharedBroker()))
            ShowMessageBox(SharedBroker()->RPCBError(), QStringLiteral("Error"), MessageFlags::IconError);
        return false;
    }

    Session.PatientIEN = PatientArgument(arguments);
    // Over the record application until the user first comes to the window.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    AMMedsFlag = QStringLiteral("0");
    MessagePermission = QStringLiteral("0");
    Session.SaveMode = QStringLiteral("SAVE");
    Session.EncounterType = QStringLiteral("A");
    EncounterIndication.clear();
    ShowPage(tsDem);

    if (!LoadPatient() || !CheckPatient())
        return false;
    LoadProvider();
    if (!LoadClinics() || !LoadClinicParameters())
        return false;
    LoadPatientData();
    if (Session.IsNewPatient == 0) {
        if (!LoadProfileAndLock())
            return false;
    } else {
        PrepareNewPatientMode();
    }
    FinishStartUp();
    return true;
}

bool TfrmAnticoagulate::LoadPatient() {
    const QString line = CallRpcValue(QStringLiteral("QXAM PATIENT"), {Session.PatientIEN});
    if (NamesNoPatient(line)) {
        ShowMessageBox(QStringLiteral("No patient selected in your name.\r\nPlease sign into Medrix and then "
                                      "activate this tool."),
                       QStringLiteral("No Patient Selected"), MessageFlags::IconError);
        return false;
    }
    ApplyPatientLine(Session, line);
    lblPtName->setText(Session.PatientName + u' ' + FormattedSsn(Session.PatientSSN));
    ReminderMessage = QStringLiteral("Anticoagulation Reminder message for ") + Session.PatientName;
    dtpOLD->setDate(shortDateOr(Session.EntryDate, Clock::today()));
    dtpComp->setDate(Clock::today());
    SetInactivityInterval(quint32(Session.TimeoutSeconds) * 1000);
    FCreateProgress = 40;
    return true;
}

bool TfrmAnticoagulate::CheckPatient() {
    const int check = PatientCheckValue(CallRpcValue(QStringLiteral("QXAM1 PTCHECK"), {Session.PatientIEN}));
    if (check == 1) {
        Session.IsNewPatient = 1;
        return ShowMessageBox(
                   QStringLiteral("Patient is NOT in Anticoagulation database.\r\nAdd patient to file and "
                                  "continue?"),
                   QStringLiteral("New Anticoagulation Patient"),
                   MessageFlags::YesNo | MessageFlags::IconQuestion) == MessageButton::Yes;
    }
    if (check == 99) {
        ShowMessageBox(
            QStringLiteral("Anticoagulation Management parameters must be set\r\nbefore patient data can be "
                           "added"),
            configurationRequired, MessageFlags::Ok);
        return false;
    }
    return true;
}

void TfrmAnticoagulate::LoadProvider() {
    const bool programmer = UserHasKey(QStringLiteral("KNPROGMODE"));
    mnuHelpBroker->setVisible(programmer);
    mnuHelpBroker->setEnabled(programmer);
    ApplyProviderLine(Session, CallRpcValue(QStringLiteral("QXAM PROVIDER")));
}

bool TfrmAnticoagulate::LoadClinics() {
    CallRpc(QStringLiteral("QXAMSET GETCLINS"));
    ClinicLines = results();
    if (NoClinicsSetUp(ClinicLines)) {
        ShowMessageBox(
            QStringLiteral("Anticoagulation Management Parameters must be set\r\nprior to using this "
                           "program."),
            configurationRequired, MessageFlags::Ok);
        return false;
    }
    cbxSite->Items().Assign(ClinicItems(ClinicLines));
    if (cbxSite->Items().Count() == 1) {
        cbxSite->setItemIndex(0);
        Session.ClinicKey = Piece(cbxSite->Items()[0], u'^', 2);
    }
    FCreateProgress = 50;
    return true;
}

bool TfrmAnticoagulate::LoadClinicParameters() {
    CallRpc(QStringLiteral("QXAMSET GET"), {Session.ClinicKey, Session.EncounterDateTime});
    const QStringList lines = results();
    if (!ClinicParametersAreSet(lines)) {
        ShowMessageBox(
            QStringLiteral("Anticoagulation Management Parameters must be set prior to using this program."),
            configurationRequired, MessageFlags::Ok);
        return false;
    }
    ApplyClinicParameters(Params, lines);
    UseAppointmentTime = Params.UseAppointmentTime;
    ApplyClinicParametersToControls();
    LoadIndications();
    FCreateProgress = 60;
    return true;
}

void TfrmAnticoagulate::ApplyClinicParametersToControls() {
    for (int i = 0; i < cbxSite->Items().Count(); ++i)
        if (Piece(cbxSite->Items()[i], u'^', 1) == Params.ClinicName)
            cbxSite->setItemIndex(i);
    lblBannerClinic->setText(QStringLiteral("Clinic: ") + Params.ClinicName);

    gbxGVX->setEnabled(Params.FileEncounterData);
    ckbNoGVX->setChecked(!Params.FileEncounterData);

    if (Params.InrOrderItem.isEmpty())
        ckbINROrder->setChecked(false);
    ckbINROrder->setEnabled(!Params.InrOrderItem.isEmpty());
    ckbCBC->setEnabled(!Params.CbcOrderItem.isEmpty());

    dtpNextTime->setVisible(UseAppointmentTime);
    dtpNextTime->setEnabled(UseAppointmentTime);
    if (UseAppointmentTime)
        gbxReturn->setFixedWidth(dtpNextDraw->sizeHint().width() + dtpNextTime->sizeHint().width() + 40);
    else
        gbxReturn->setFixedWidth(220);

    const QString codingLabel =
        Params.FICD10Active ? QStringLiteral("Primary ICD-10:") : QStringLiteral("Primary ICD-9:");
    const bool autoPrimary = !Params.AutoPrimaryCode.isEmpty();
    lblAutoPrimary->setVisible(autoPrimary);
    lblAutoPrimaryText->setVisible(autoPrimary);
    lblAutoPrimaryText->setText(Params.AutoPrimaryText);
    lblIndic->setText(autoPrimary ? QStringLiteral("Add'l Indication:")
                                  : QStringLiteral("Primary Indication:"));
    lblGVXDiag->setText(autoPrimary ? lblIndic->text() : codingLabel);
    const bool autoSecondary = !Params.AutoSecondaryCode.isEmpty();
    lblAutoSecondary->setVisible(autoSecondary);
    lblAutoSecondaryText->setVisible(autoSecondary);
    lblAutoSecondaryText->setText(Params.AutoSecondaryText);
    if (Session.IsNewPatient == 1)
        lblIndic->setText(requiredCaption(lblIndic->text()));
}

void TfrmAnticoagulate::LoadIndications() {
    CallRpc(QStringLiteral("QXAMSET INDICS"), {Session.EncounterDateTime});
    IndicationLines = results();
    if (IndicationLines.value(0) == QLatin1String("0")) {
        ShowMessageBox(QStringLiteral("QXAM INDICATIONS FOR CARE Parameter is corrupt.\r\nContact IRM."),
                       configurationRequired, MessageFlags::Ok);
        if (cbxIndic->Items().Count() == 0)
            for (const char *entry : {"A Fib", "A Flutter", "CVA", "DVT", "Hypercoag state", "PE", "TIA",
                                      "Valve-tissue", "Valve-Mech", "other"})
                cbxIndic->Items().Add(QString::fromLatin1(entry));
        return;
    }
    QStringList entries;
    for (const QString &line : IndicationLines) {
        const QString code = Piece(line, u'^', 2);
        // The automatic indications are shown beside the box, not chosen in it.
        if (!code.isEmpty() && (code == Params.AutoPrimaryCode || code == Params.AutoSecondaryCode))
            continue;
        entries << line;
    }
    entries << QStringLiteral("Other");
    cbxIndic->Items().Assign(entries);
}

void TfrmAnticoagulate::LoadPatientData() {
    HctLine = CallRpcValue(QStringLiteral("QXAM HCT"), {Session.PatientIEN});
    lblHCT->setText(Piece(HctLine, u'^', 1));
    lblHCTdate->setText(Piece(HctLine, u'^', 2));
    const QString test = Piece(HctLine, u'^', 3).toUpper();
    LastIsHemoglobin = test.contains(QLatin1String("HGB")) || test.contains(QLatin1String("HEMOGLOBIN"));
    gbxHCT->setTitle(LastIsHemoglobin ? QStringLiteral("Last Hgb") : QStringLiteral("Last HCT"));

    try {
        CallRpc(QStringLiteral("QXAM INR"), {Session.PatientIEN});
        InrLines = results();
        LoadChartFromInrs();
        ShowLastInr(Piece(InrLines.value(0), u'^', 1), Piece(InrLines.value(0), u'^', 3));
    } catch (const EBrokerError &) {
        ShowMessageBox(QStringLiteral("A problem was encountered communicating with the server."),
                       QStringLiteral("Connection Error"), MessageFlags::IconError);
    }

    AddressLine = CallRpcValue(QStringLiteral("QXAM3 PTADR"), {Session.PatientIEN});
    PhoneLine = CallRpcValue(QStringLiteral("QXAM3 PTFONE"), {Session.PatientIEN});
    ShowAddress();

    SharedBroker()->SetResults({});
    SharedBroker()->SetClearParameters(true);
    SharedBroker()->SetClearResults(true);
    FCreateProgress = 70;
}

void TfrmAnticoagulate::ShowLastInr(const QString &value, const QString &date) {
    lblINRval->setText(value);
    lblINRdate->setText(date);
    lblINRdate->setFocusPolicy(date.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
}

void TfrmAnticoagulate::ShowAddress() {
    auto p = [this](int n) { return Piece(AddressLine, u'^', n); };
    QString street2 = p(2) + u' ';
    QString street3 = p(3) + u' ';
    const bool noCity = p(4).isEmpty() && p(5).isEmpty() && p(6).isEmpty();
    QString city =
        noCity ? QString() : p(4) + QStringLiteral(",  ") + p(5) + QStringLiteral("  ") + p(6) + u' ';
    // Close the gaps: a blank second line takes the third, and then the city line.
    if (street2 == QLatin1String(" ")) {
        street2 = street3;
        street3 = QStringLiteral(" ");
    }
    if (street2 == QLatin1String(" ")) {
        street2 = city;
        city.clear();
    }
    lblSadr1->setText(p(1) + u' ');
    lblSadr2->setText(street2);
    lblSadr3->setText(street3);
    lblCSZ->setText(city);
    gbxContact->setTitle(p(8) == QLatin1String(".121") ? QStringLiteral("TEMPORARY address:")
                                                       : QStringLiteral("Official Contact Information"));
    lblHomePhone->setText(QStringLiteral("Home Phone: ") + Piece(PhoneLine, u'^', 1) + u' ');
    lblWorkPhone->setText(QStringLiteral("Work Phone: ") + Piece(PhoneLine, u'^', 2) + u' ');
    if (p(7) == QLatin1String("1"))
        ShowMessageBox(
            QStringLiteral("Patient has a 'Bad Address Indicator' flag.\r\nPlease confirm his/her contact "
                           "information and\r\ncorrect it if necessary."),
            QStringLiteral("Bad Address Indicator"), MessageFlags::IconWarning);
}

bool TfrmAnticoagulate::LoadProfileAndLock() {
    CallRpc(QStringLiteral("QXAM1 ACDATA"), {Session.PatientIEN, Session.EncounterDateTime});
    Profile = ParseProfile(results());
    const QString chartUnavailable = QStringLiteral("Chart Unavailable");
    if (Profile.InUse()) {
        ShowMessageBox(ChartUnavailableText(Session.PatientName, Profile.InUseBy()), chartUnavailable,
                       MessageFlags::IconError);
        return false;
    }
    // The lock is taken on the server in one step, so of two workstations that both passed the
    // check above only one holds it; the other is told who does.
    const TLockAnswer lock = ParseLockAnswer(
        CallRpcValue(QStringLiteral("QXAM1 LOCK"), {Session.PatientIEN + u'^' + Session.ProviderIEN}));
    if (!lock.held) {
        ShowMessageBox(ChartUnavailableText(Session.PatientName, lock.holder), chartUnavailable,
                       MessageFlags::IconError);
        return false;
    }
    FLockHeld = true;
    if (!Profile.People.value(0).isEmpty())
        ckbPeople->setChecked(true);
    ApplyProfile();
    LoadFlowsheet();
    if (Profile.TempSaveMarker() == QLatin1String("TEMPSAVE"))
        RestoreTempSavedEntry();
    return true;
}

void TfrmAnticoagulate::ApplyProfile() {
    memSpecInstr->setPlainText(Profile.SpecialInstructions.join(u'\n'));
    memRisk->setPlainText(Profile.Risks.join(u'\n'));
    memPeople->setPlainText(Profile.People.join(u'\n'));
    auto setIfGiven = [this](QLineEdit *edit, int piece) {
        if (!Profile.piece(piece).isEmpty())
            edit->setText(Profile.piece(piece));
    };
    const QString goal = Profile.piece(2);
    if (!goal.isEmpty()) {
        cbxINRGoal->setText(goal);
        SetChartGoal(goal);
        lblBannerGoal->setText(QStringLiteral("INR Goal: ") + goal);
    }
    const QString indication = Profile.piece(3);
    if (!indication.isEmpty()) {
        cbxIndic->SetTextAutoComplete(Piece(indication, u'=', 1));
        if (edtICD9->text().isEmpty())
            edtICD9->setText(Piece(indication, u'=', 2));
        lblBannerIndic->setText(QStringLiteral("Indication: ") + Piece(indication, u'=', 1));
    }
    const QString nextDraw = Profile.piece(4);
    if (const auto date = WorkstationFormats::parseShortDate(Piece(nextDraw, u'@', 1))) {
        dtpNextDraw->setDate(*date);
        const QTime time = QTime::fromString(Piece(nextDraw, u'@', 2), QStringLiteral("h:mm AP"));
        if (UseAppointmentTime && time.isValid() && time != QTime(0, 0))
            dtpNextTime->setTime(time);
    }
    setIfGiven(edtSDate, 5);
    setIfGiven(edtStopDate, 6);
    setIfGiven(edtDuration, 7);
    setIfGiven(edtOrientDate, 9);
    if (Profile.piece(8) == QLatin1String("Y"))
        ckbSigned->setChecked(true);
    else if (Profile.piece(8) == QLatin1String("N"))
        lblAgreement->setText(QStringLiteral("NO signed agreement."));
    const QString complexity = Profile.piece(10);
    rbStandard->setChecked(complexity == QLatin1String("0"));
    rbComplex->setChecked(complexity == QLatin1String("1"));
    lblComplex->setText(complexity == QLatin1String("2") ? QStringLiteral("Inactive Patient")
                                                         : QStringLiteral("Complex Patient"));
    lblComplex->setVisible(complexity == QLatin1String("1") || complexity == QLatin1String("2"));
    if (Profile.piece(11) == QLatin1String("2"))
        ckbMsgMachine->setChecked(true);
    if (Profile.piece(12) == QLatin1String("1")) {
        ckbAMMeds->setChecked(true);
        AMMedsFlag = QStringLiteral("1");
        lblAMMeds->show();
    }
    if (!Profile.ReminderLines.isEmpty())
        ReminderMessage += QStringLiteral(": \r\n") + u' ' + Profile.ReminderLines.join(u' ');
    if (const auto reminder = WorkstationFormats::parseShortDate(Profile.piece(18))) {
        ReminderState = *reminder <= Clock::today() ? 2 : 1;
        btnRemind->setText(QStringLiteral("View &Reminder"));
    }
}

void TfrmAnticoagulate::LoadFlowsheet() {
    CallRpc(QStringLiteral("QXAM1 FLOWTT"), {Session.PatientIEN});
    Flowsheet = ParseFlowsheet(results());
    stgAC->setRowCount(Flowsheet.lineCount);
    for (int row = 0; row < Flowsheet.entries.size(); ++row) {
        const TFlowEntry &entry = Flowsheet.entries[row];
        const QString cells[5] = {entry.inrDate(), entry.inr(), entry.piece(8), entry.piece(6),
                                  entry.complications.isEmpty() ? QString() : QStringLiteral(" *")};
        for (int column = 0; column < 5; ++column)
            stgAC->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    if (Flowsheet.entries.size() > 8)
        FFlowTopRow = int(Flowsheet.entries.size()) - 7;

    const TFlowEntry *last = Flowsheet.last();
    if (!last)
        return;
    const QString lab = last->piece(4);
    if (!lab.isEmpty()) {
        if (!Piece(lab, u'|', 2).isEmpty())
            edtOLDPhone->setText(Piece(lab, u'|', 2));
        if (!Piece(lab, u'|', 3).isEmpty())
            edtOLDFax->setText(Piece(lab, u'|', 3));
        if (!IsClinicLab(last->labLocation())) {
            edtOLDLoc->setText(last->labLocation());
            pcInfo->setCurrentWidget(tsOLD);
        } else {
            edtOLDLoc->clear();
        }
    }
    // The last visit's dosing is where the new one starts.
    const double strength = TextToNumberDef(last->piece(5), 0);
    if (strength > 0)
        cboPS->setText(last->piece(5));
    for (int day = 0; day < 7; ++day) {
        const QString mg = Piece(last->piece(7), u'|', day + 1);
        edtCM[day]->setText(mg);
        if (strength > 0 && !mg.isEmpty())
            edtCT[day]->setText(numberText(TextToNumberDef(mg, 0) / strength));
    }
    edtTotM->setText(last->piece(6));
    if (strength > 0)
        edtTotT->setText(numberText(TextToNumberDef(last->piece(6), 0) / strength));
}

void TfrmAnticoagulate::RestoreTempSavedEntry() {
    const TFlowEntry *saved = Flowsheet.latest();
    const TFlowEntry *last = Flowsheet.last();
    if (!saved || !last)
        return;
    ShowPage(tsInfo);
    pnlNewComments->show();
    btnUpdate->show();
    lblNewEntry->setText(QStringLiteral("Flow Sheet Entry in Progress:"));
    lblIncomplete->show();
    if (!last->piece(13).isEmpty())
        ShowCode = int(TextToNumberDef(last->piece(13), 0));
    QStringList comments = saved->comments;
    // The last line is the status line the temporary save wrote.
    if (!comments.isEmpty())
        comments.last().clear();
    memNewComments->setPlainText(comments.join(u'\n'));
    const QString location = last->labLocation();
    if (!location.isEmpty() && location != QLatin1String("QZMC")) {
        edtOLDLoc->setText(location);
        const QString lab = last->piece(4);
        if (!Piece(lab, u'|', 2).isEmpty())
            edtOLDPhone->setText(Piece(lab, u'|', 2));
        if (!Piece(lab, u'|', 3).isEmpty())
            edtOLDFax->setText(Piece(lab, u'|', 3));
        if (!last->inr().isEmpty()) {
            edtOLDINR->setText(saved->inr());
            dtpOLD->setDate(shortDateOr(saved->inrDate(), dtpOLD->date()));
        }
    }
    if (!last->piece(14).isEmpty())
        edtHCT->setText(Piece(saved->piece(14), u'|', 1));
    edtPN->setText(saved->piece(8));
}

void TfrmAnticoagulate::PrepareNewPatientMode() {
    ShowPage(tsDem);
    memFlowComments->hide();
    lblFlowComments->hide();
    pnlNewComments->show();
    for (QLabel *l : {lblIndic, lblINRGoal, lblSite, lblOrientDate, lblDuration, lblPS})
        l->setText(requiredCaption(l->text()));
    for (QRadioButton *b : {rbStandard, rbComplex})
        b->setText(requiredCaption(b->text()));
    gbxReturn->setTitle(requiredCaption(gbxReturn->title()));
    for (QWidget *w : {static_cast<QWidget *>(cbxIndic), static_cast<QWidget *>(cbxINRGoal),
                       static_cast<QWidget *>(cbxSite), static_cast<QWidget *>(edtOrientDate),
                       static_cast<QWidget *>(edtDuration), static_cast<QWidget *>(rbStandard),
                       static_cast<QWidget *>(rbComplex), static_cast<QWidget *>(cboPS),
                       static_cast<QWidget *>(gbxReturn)})
        markRequired(w);
    rbStandard->setChecked(true);
    btnSExit->setEnabled(false);
    btnCompExit->setEnabled(false);
    pnlNewPt->show();
    ckbTWD->setChecked(false);
    const QDate entryDate = shortDateOr(Session.EntryDate, Clock::today());
    dtpNextDraw->setDate(entryDate);
    edtOrientDate->setText(Session.EntryDate);
    edtSDate->setText(Session.EntryDate);
    for (int day = 0; day < 7; ++day) {
        edtCT[day]->setText(QStringLiteral("1"));
        edtCM[day]->setText(numberText(Params.DefaultPillStrength));
    }
    edtTotT->setText(QStringLiteral("7"));
    cboPS->setText(numberText(Params.DefaultPillStrength));
    edtTotM->setText(numberText(7 * Params.DefaultPillStrength));
    gbxDosing->setTitle(QStringLiteral("Suggested Daily Dosing"));
    memSpecInstr->setPlainText(lblHomePhone->text().trimmed() + QStringLiteral(";  ") +
                               lblWorkPhone->text().trimmed());
    for (QWidget *w : {static_cast<QWidget *>(chrtINREnter), static_cast<QWidget *>(gbxHCT),
                       static_cast<QWidget *>(gbxPGoal), static_cast<QWidget *>(gbxShowRate),
                       static_cast<QWidget *>(btnRemind)})
        w->hide();
}

void TfrmAnticoagulate::btnNewPtCloseClick() {
    pnlNewPt->hide();
    for (QWidget *w : {static_cast<QWidget *>(chrtINREnter), static_cast<QWidget *>(gbxHCT),
                       static_cast<QWidget *>(gbxPGoal), static_cast<QWidget *>(gbxShowRate),
                       static_cast<QWidget *>(btnRemind)})
        w->show();
    chrtINREnter->setFocus();
}

void TfrmAnticoagulate::FinishStartUp() {
    SetLetterName(Session);
    LoadOutsideInrs();
    LoadGoalAndShowRate();
    if (!cbxINRGoal->Text().isEmpty())
        ColourLastInr();
    btnMissedAppt->setEnabled(!Profile.piece(4).isEmpty());
    // A screen reader user reaches the banner's and the pages' texts only by tabbing to them.
    if (ScreenReader::isRunning())
        for (QLabel *text : findChildren<QLabel *>())
            text->setFocusPolicy(Qt::TabFocus);
    raise();
    FCreateProgress = 99;
}

void TfrmAnticoagulate::LoadOutsideInrs() {
    try {
        CallRpc(QStringLiteral("QXAM1 OUTINR"), {RecentOutsideEntries(Flowsheet, Clock::now())});
        OutsideInrLines = results();
    } catch (const EBrokerError &) {
        ShowMessageBox(QStringLiteral("A problem was encountered communicating with the servers."),
                       QStringLiteral("Connection Error"), MessageFlags::Ok);
        return;
    }
    for (qsizetype i = OutsideInrLines.size() - 1; i >= 0; --i) {
        const QString &line = OutsideInrLines[i];
        if (Piece(line, u'^', 1).isEmpty())
            continue;
        const QString numeric = InrNumberText(Piece(line, u'^', 1));
        const auto inr = WorkstationFormats::parseNumber(numeric);
        if (!inr)
            continue;
        if (*inr > 7)
            SetChartMaximum(*inr);
        AddChartPoint(Piece(line, u'^', 2), numeric, Piece(line, u'^', 1), Piece(line, u'^', 3));
    }
    const QString first = OutsideInrLines.value(0);
    const QString value = Piece(first, u'^', 1), date = Piece(first, u'^', 3);
    if (value.isEmpty())
        return;
    if (lblINRdate->text().isEmpty()) {
        ShowLastInr(value, date);
        return;
    }
    const auto outside = InrDate(date), banner = InrDate(lblINRdate->text());
    if (outside && banner && *outside > *banner)
        ShowLastInr(value, date);
}

void TfrmAnticoagulate::LoadGoalAndShowRate() {
    PercentGoalLine = CallRpcValue(QStringLiteral("QXAM1 PCGOAL"), {Session.PatientIEN, QStringLiteral("1")});
    lblPGoal->setText(Piece(PercentGoalLine, u'^', 1) + u'%');
    lblPGoalCount->setText(QStringLiteral("of ") + Piece(PercentGoalLine, u'^', 2) +
                           QStringLiteral(" INR values:"));
    ShowRateLine = CallRpcValue(QStringLiteral("QXAM2 SHOWRATE"), {Session.PatientIEN});
    if (!Piece(ShowRateLine, u'^', 1).isEmpty()) {
        lblShowRate->setText(Piece(ShowRateLine, u'^', 1) + u'%');
        lblShowCount->setText(QStringLiteral("of ") + Piece(ShowRateLine, u'^', 2) +
                              QStringLiteral(" visits:"));
    } else {
        lblShowRate->setText(QStringLiteral("None"));
        lblShowCount->clear();
    }
}

void TfrmAnticoagulate::ColourLastInr() {
    const TInrStanding standing = LastInrStanding(lblINRval->text(), cbxINRGoal->Text());
    if (standing == TInrStanding::Unchanged)
        return;
    const bool inGoal = standing == TInrStanding::InGoal;
    QPalette palette = pnlLastINR->palette();
    palette.setColor(QPalette::Window, inGoal ? QColor(0xC0, 0xDC, 0xC0) : QColor(Qt::red));
    palette.setColor(QPalette::WindowText, inGoal ? QColor(Qt::black) : QColor(Qt::white));
    pnlLastINR->setPalette(palette);
    for (QLabel *l : {lblLastINR, lblINRval, lblINRdate})
        l->setPalette(palette);
}
