/*
 * Builds the form for a patient's clinic, indication, goal, dates, permissions and draw days,
 * fills it from the lists, clinic parameters and profile handed to it, and gives the values back
 * through getters and signals. The lists have to be in place first: ShowClinicParameters looks for
 * its clinic among the items from ShowClinics, and ShowProfile looks for the indication among
 * those from ShowIndications. Edits run through slots that keep dependent controls in step, while
 * eventFilter filters keys in the goal box and has a field checked when the focus leaves it.
 * FChecking spans a warning and the return of the focus, so that one mistake does not raise a
 * chain of dialogs. The flags for changed memos are set by a change of text from whatever source,
 * which is why ShowProfile clears them as its last step.
 */
#include "PreferencesPage.h"

#include "Clock.h"
#include "FiledTextGuard.h"
#include "MemoLines.h"
#include "MessageBox.h"
#include "PageControls.h"
#include "PatientSession.h"
#include "ProfileChecks.h"
#include "QXCtrls.h"
#include "WorkstationFormats.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

// Creates the controls from top to bottom and connects them near the end, so that most of the
// initial values set on the way run no slot of the page. The helpers CreateOtherGoalBox,
// CreateBridging and CreateDrawDayRestriction connect their own controls as they build them.
TPreferencesPage::TPreferencesPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsUp"));
    auto *grid = new QGridLayout(this);
    auto *form = new QFormLayout;

    lblSite = label(QStringLiteral("Clinic Name:"), "lblSite", this);
    cbxSite = named(new TQXComboBox(this), "cbxSite");
    cbxSite->setListItemsOnly(true);
    cbxSite->setPieces(QStringLiteral("1"));
    nameCombo(cbxSite, QStringLiteral("Clinic Name"));
    form->addRow(lblSite, cbxSite);

    lblAutoPrimary = label(QStringLiteral("Primary Indication:"), "lblAutoPrimary", this);
    lblAutoPrimaryText = label(QString(), "lblAutoPrimaryText", this);
    form->addRow(lblAutoPrimary, lblAutoPrimaryText);
    lblAutoSecondary = label(QStringLiteral("Secondary Indication:"), "lblAutoSecondary", this);
    lblAutoSecondaryText = label(QString(), "lblAutoSecondaryText", this);
    form->addRow(lblAutoSecondary, lblAutoSecondaryText);
    // These four stay hidden until ShowClinicParameters finds a code for an automatic primary or
    // secondary indication.
    for (QLabel *l : {lblAutoPrimary, lblAutoPrimaryText, lblAutoSecondary, lblAutoSecondaryText})
        l->hide();

    lblIndic = label(QStringLiteral("Primary Indication:"), "lblIndic", this);
    cbxIndic = named(new TQXComboBox(this), "cbxIndic");
    cbxIndic->setListItemsOnly(true);
    cbxIndic->setPieces(QStringLiteral("1"));
    nameCombo(cbxIndic, QStringLiteral("Indication"));
    edtICD9 = edit("edtICD9", this, true);
    edtICD9->setFixedWidth(90);
    edtICD9->setAccessibleName(QStringLiteral("Indication code"));
    auto *indication = new QHBoxLayout;
    indication->addWidget(cbxIndic, 1);
    indication->addWidget(edtICD9);
    form->addRow(lblIndic, indication);

    lblINRGoal = label(QStringLiteral("INR Goal:"), "lblINRGoal", this);
    cbxINRGoal = named(new TQXComboBox(this), "cbxINRGoal");
    // The order matters: cbxINRGoalChange recognises "Other" by its index 3 as well as by its
    // text. An item put in before it moves it to 4, and the box for another range would no longer
    // open.
    for (const char *goal : {"1.5-2.5", "2.0-3.0", "2.5-3.5", "Other"})
        cbxINRGoal->Items().Add(RecordNumbers::toWorkstation(QString::fromLatin1(goal)));
    nameCombo(cbxINRGoal, QStringLiteral("INR Goal"));
    form->addRow(lblINRGoal, cbxINRGoal);
    form->addRow(CreateOtherGoalBox());

    lblSDate = label(QStringLiteral("Start Date:"), "lblSDate", this);
    edtSDate = edit("edtSDate", this);
    GuardFiledText(edtSDate, TCaretRule::Refused);
    form->addRow(lblSDate, edtSDate);
    lblStopDate = label(QStringLiteral("Stop Date:"), "lblStopDate", this);
    edtStopDate = edit("edtStopDate", this);
    GuardFiledText(edtStopDate, TCaretRule::Refused);
    form->addRow(lblStopDate, edtStopDate);
    lblDuration = label(QStringLiteral("Duration:"), "lblDuration", this);
    edtDuration = edit("edtDuration", this);
    GuardFiledText(edtDuration, TCaretRule::Refused);
    form->addRow(lblDuration, edtDuration);
    lblOrientDate = label(QStringLiteral("Orientation Date:"), "lblOrientDate", this);
    edtOrientDate = edit("edtOrientDate", this);
    GuardFiledText(edtOrientDate, TCaretRule::Refused);
    form->addRow(lblOrientDate, edtOrientDate);
    // The stop date is longer only as "Indefinite", which the server sets and "d/c from clinic"
    // replaces.
    for (QLineEdit *date : {edtSDate, edtOrientDate})
        date->setMaxLength(8);
    // The limit also holds for text set by the program: QLineEdit cuts what is longer, so a
    // duration of 14 characters from a record would lose its last two.
    edtDuration->setMaxLength(12);
    // "d/c from clinic" fills it.
    edtStopDate->setEnabled(false);
    lblStopDate->setEnabled(false);

    gbxComplexity = box(QStringLiteral("Level of Complexity"), "gbxComplexity", this);
    auto *complexity = new QHBoxLayout(gbxComplexity);
    rbStandard = named(new QRadioButton(QStringLiteral("Standard"), gbxComplexity), "rbStandard");
    rbComplex = named(new QRadioButton(QStringLiteral("Complex"), gbxComplexity), "rbComplex");
    complexity->addWidget(rbStandard);
    complexity->addWidget(rbComplex);
    form->addRow(gbxComplexity);
    grid->addLayout(form, 0, 0);
    // A label of a form row names its field for a screen reader only as the field's buddy.
    for (auto [caption, field] : {std::pair<QLabel *, QWidget *>{lblSite, cbxSite},
                                  {lblIndic, cbxIndic},
                                  {lblINRGoal, cbxINRGoal},
                                  {lblSDate, edtSDate},
                                  {lblStopDate, edtStopDate},
                                  {lblDuration, edtDuration},
                                  {lblOrientDate, edtOrientDate}})
        caption->setBuddy(field);

    auto *right = new QVBoxLayout;
    ckbDC = named(new QCheckBox(QStringLiteral("d/c from clinic"), this), "ckbDC");
    ckbDC->setAccessibleName(QStringLiteral("Discharged from Clinic"));
    ckbSigned = named(new QCheckBox(QStringLiteral("Signed Agreement"), this), "ckbSigned");
    ckbMsgMachine = named(
        new QCheckBox(QStringLiteral("Pt has given permission to leave anticoag msg on msg machine"), this),
        "ckbMsgMachine");
    ckbAMMeds = named(new QCheckBox(QStringLiteral("Takes meds in A.M."), this), "ckbAMMeds");
    ckbPeople =
        named(new QCheckBox(
                  QStringLiteral("Pt has given permission to leave msg with person(s) listed below:"), this),
              "ckbPeople");
    memPeople = memo("memPeople", this, true);
    GuardFiledText(memPeople, TCaretRule::Refused);
    memPeople->setMaximumHeight(60);
    memPeople->setAccessibleName(QStringLiteral("Persons who may take a message"));
    // The casts give the braced list a single element type, without which the loop does not
    // compile. The order of the list is the order on the page.
    for (QWidget *w : {static_cast<QWidget *>(ckbDC), static_cast<QWidget *>(ckbSigned),
                       static_cast<QWidget *>(ckbMsgMachine), static_cast<QWidget *>(ckbAMMeds),
                       static_cast<QWidget *>(ckbPeople), static_cast<QWidget *>(memPeople)})
        right->addWidget(w);
    auto *specialInstructions = new QLabel(QStringLiteral("Special  Instructions:"), this);
    right->addWidget(specialInstructions);
    memSpecInstr = memo("memSpecInstr", this);
    GuardFiledText(memSpecInstr, TCaretRule::Refused);
    specialInstructions->setBuddy(memSpecInstr);
    right->addWidget(memSpecInstr);
    auto *risks = new QLabel(QStringLiteral("Secondary Indication(s) / Risks:"), this);
    right->addWidget(risks);
    memRisk = memo("memRisk", this);
    GuardFiledText(memRisk, TCaretRule::Refused);
    risks->setBuddy(memRisk);
    right->addWidget(memRisk);
    ckbIncludeRisksInNote =
        named(new QCheckBox(QStringLiteral("Include in Note?"), this), "ckbIncludeRisksInNote");
    ckbIncludeRisksInNote->setAccessibleName(QStringLiteral("Include the risks in the progress note"));
    right->addWidget(ckbIncludeRisksInNote);
    right->addWidget(CreateBridging());
    right->addWidget(CreateDrawDayRestriction());
    grid->addLayout(right, 0, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCUpdate = named(new QPushButton(QStringLiteral("&Apply"), this), "btnCUpdate");
    btnSExit = named(new QPushButton(QStringLiteral("&Save/Exit"), this), "btnSExit");
    buttons->addWidget(btnCUpdate);
    buttons->addWidget(btnSExit);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // The two combo boxes are watched along with their edit boxes because a mouse press may land
    // on either. The key filter and the check on leaving compare against the edit boxes, so a
    // focus event of the combo box itself leads to no check.
    for (QWidget *w :
         {static_cast<QWidget *>(cbxINRGoal), static_cast<QWidget *>(cbxIndic),
          static_cast<QWidget *>(cbxINRGoal->EditBox()), static_cast<QWidget *>(cbxIndic->EditBox())})
        w->installEventFilter(this);
    // Fields that are checked on leaving need the filter here and a branch in CheckLeftField; with
    // one of the two missing, the field is left unchecked without a sign.
    for (QLineEdit *e : {edtSDate, edtOrientDate, edtDuration, static_cast<QLineEdit *>(cbxSite->EditBox())})
        e->installEventFilter(this);
    connect(cbxSite, &TQXComboBox::OnChange, this, &TPreferencesPage::cbxSiteChange);
    connect(cbxIndic, &TQXComboBox::OnChange, this, &TPreferencesPage::cbxIndicChange);
    connect(ckbDC, &QCheckBox::toggled, this, &TPreferencesPage::ckbDCClick);

    connect(ckbPeople, &QCheckBox::toggled, this, &TPreferencesPage::ckbPeopleClick);
    // textChanged also fires for text set by the program, so these three flags mean "changed since
    // ShowProfile last cleared them" and not "typed by the user".
    connect(memSpecInstr, &QPlainTextEdit::textChanged, this, [this] { SpecialInstrChanged = true; });
    connect(memRisk, &QPlainTextEdit::textChanged, this, [this] { RisksChanged = true; });
    connect(memPeople, &QPlainTextEdit::textChanged, this, [this] { PeopleChanged = true; });
    // A second slot, goalTyped, is connected to the same signal further down. Qt calls them in the
    // order of connection, so the range box is already open and goalChanged sent when goalTyped
    // goes out.
    connect(cbxINRGoal, &TQXComboBox::OnChange, this, &TPreferencesPage::cbxINRGoalChange);
    // Keeps the goal as it stood before the list was moved through; RestoreGoalAtDropDown goes
    // back to it on Esc.
    connect(cbxINRGoal, &TQXComboBox::OnDropDown, this, [this] { FGoalAtDropDown = cbxINRGoal->Text(); });
    // The check box starts unchecked and so sends no toggled signal; the direct call gives the
    // memo its read-only state and grey background from the start.
    ckbPeopleClick();
    connect(btnCUpdate, &QPushButton::clicked, this, &TPreferencesPage::applyClicked);
    connect(btnSExit, &QPushButton::clicked, this, &TPreferencesPage::saveExitClicked);
    connect(cbxINRGoal, &TQXComboBox::OnChange, this, &TPreferencesPage::goalTyped);
    // textChanged, unlike textEdited, also reports a code that the page itself enters, as
    // cbxIndicChange and ShowChosenIndication do.
    connect(edtICD9, &QLineEdit::textChanged, this, &TPreferencesPage::indicationCodeChanged);
}

QString TPreferencesPage::ClinicText() const {
    return cbxSite->Text();
}

// The goal as it stands in the box, in the workstation's form of numbers and possibly half typed
// or "Other". Goal() gives the same text in the record's form.
QString TPreferencesPage::TypedGoal() const {
    return cbxINRGoal->Text();
}

QString TPreferencesPage::IndicationText() const {
    return cbxIndic->Text();
}

QString TPreferencesPage::IndicationCode() const {
    return edtICD9->text();
}

QString TPreferencesPage::StartDate() const {
    return edtSDate->text();
}

QString TPreferencesPage::StopDate() const {
    return edtStopDate->text();
}

QString TPreferencesPage::Duration() const {
    return edtDuration->text();
}

QString TPreferencesPage::OrientationDate() const {
    return edtOrientDate->text();
}

bool TPreferencesPage::Discharged() const {
    return ckbDC->isChecked();
}

// Takes the same path as a click: the toggled signal runs ckbDCClick, which dates the discharge
// today. If the box is already checked there is no signal, and the stop date stays as it is.
void TPreferencesPage::SetDischarged() {
    ckbDC->setChecked(true);
}

bool TPreferencesPage::Complex() const {
    return rbComplex->isChecked();
}

bool TPreferencesPage::Standard() const {
    return rbStandard->isChecked();
}

bool TPreferencesPage::TakesMedsInMorning() const {
    return ckbAMMeds->isChecked();
}

bool TPreferencesPage::MessageOnMachine() const {
    return ckbMsgMachine->isChecked();
}

bool TPreferencesPage::SignedAgreement() const {
    return ckbSigned->isChecked();
}

bool TPreferencesPage::BridgingEligible() const {
    return ckbLMWH->isChecked();
}

bool TPreferencesPage::PeopleChecked() const {
    return ckbPeople->isChecked();
}

// Also empties the list of persons, since the toggled signal runs ckbPeopleClick. A caller who
// still needs the names has to read PeopleLines() first.
void TPreferencesPage::UncheckPeople() {
    ckbPeople->setChecked(false);
}

// Sends no signal to the outside: the handler in CreateBridging reacts to checking and ignores
// unchecking. Once unchecked, the box can ask for the comments again.
void TPreferencesPage::EndBridgingView() {
    ckbViewBridge->setChecked(false);
}

QString TPreferencesPage::RiskText() const {
    return memRisk->toPlainText();
}

bool TPreferencesPage::RisksInNote() const {
    return ckbIncludeRisksInNote->isChecked();
}

QStringList TPreferencesPage::SpecialInstructionLines() const {
    return MemoLines(memSpecInstr);
}

QStringList TPreferencesPage::RiskLines() const {
    return MemoLines(memRisk);
}

QStringList TPreferencesPage::PeopleLines() const {
    return MemoLines(memPeople);
}

// For the combo boxes the focus goes to the inner edit box, the object CheckLeftField compares
// with, so the field is checked again when the user leaves it. A value without a case moves no
// focus.
void TPreferencesPage::FocusField(TProfileField field) {
    switch (field) {
    case TProfileField::Clinic:
        cbxSite->EditBox()->setFocus();
        break;
    case TProfileField::Goal:
        cbxINRGoal->EditBox()->setFocus();
        break;
    case TProfileField::Indication:
        cbxIndic->EditBox()->setFocus();
        break;
    case TProfileField::StartDate:
        edtSDate->setFocus();
        break;
    case TProfileField::OrientationDate:
        edtOrientDate->setFocus();
        break;
    case TProfileField::Duration:
        edtDuration->setFocus();
        break;
    }
}

void TPreferencesPage::FocusIndicationBox() {
    cbxIndic->setFocus();
}

// Builds the small box for a goal outside the list and returns it hidden; cbxINRGoalChange opens
// it when "Other" is chosen. While it is open it holds the focus within the window until
// btnGoalOKClick accepts a range or CloseOtherGoalBox hides it.
QWidget *TPreferencesPage::CreateOtherGoalBox() {
    gbxOtherGoal = box(QStringLiteral("Set Other Goal Range"), "gbxOtherGoal", this);
    auto *layout = new QHBoxLayout(gbxOtherGoal);
    auto *minimum = new QLabel(QStringLiteral("&Minimum:"), gbxOtherGoal);
    edtGoalMin = edit("edtGoalMin", gbxOtherGoal);
    minimum->setBuddy(edtGoalMin);
    auto *maximum = new QLabel(QStringLiteral("Ma&ximum:"), gbxOtherGoal);
    edtGoalMax = edit("edtGoalMax", gbxOtherGoal);
    maximum->setBuddy(edtGoalMax);
    // Digits and the decimal separator only.
    const QRegularExpression number(
        QStringLiteral("[0-9]*[") +
        QRegularExpression::escape(QString(WorkstationFormats::decimalSeparator())) +
        QStringLiteral("]?[0-9]*"));
    // With a point as separator the pattern takes "2", "2.5" and ".5" but not "2.5.1". An empty
    // field and a lone separator match too, so btnGoalOKClick has to test for empty text and give
    // unreadable text a value of its own.
    for (QLineEdit *e : {edtGoalMin, edtGoalMax}) {
        e->setValidator(new QRegularExpressionValidator(number, e));
        e->setMaximumWidth(60);
    }
    btnGoalOK = named(new QPushButton(QStringLiteral("OK"), gbxOtherGoal), "btnGoalOK");
    btnGoalOK->setAccessibleName(QStringLiteral("Use this goal range"));
    btnGoalX = named(new QPushButton(QStringLiteral("X"), gbxOtherGoal), "btnGoalX");
    btnGoalX->setFixedWidth(28);
    btnGoalX->setAccessibleName(QStringLiteral("Close the goal range box"));
    for (QWidget *w : {static_cast<QWidget *>(minimum), static_cast<QWidget *>(edtGoalMin),
                       static_cast<QWidget *>(maximum), static_cast<QWidget *>(edtGoalMax),
                       static_cast<QWidget *>(btnGoalOK), static_cast<QWidget *>(btnGoalX)})
        layout->addWidget(w);
    gbxOtherGoal->hide();
    // The box is left only by "OK" or "X": a goal of "Other" must not be left unset.
    connect(qApp, &QApplication::focusChanged, gbxOtherGoal, [this](QWidget *from, QWidget *to) {
        // Acts when the focus goes from inside the box to another control of the same window. A
        // null target, as when the application loses the focus, and a target in another window,
        // such as a message box, are let through; pulling the focus back there would fight with
        // the dialog.
        if (!gbxOtherGoal->isHidden() && from && gbxOtherGoal->isAncestorOf(from) && to &&
            !gbxOtherGoal->isAncestorOf(to) && to->window() == window())
            QTimer::singleShot(0, edtGoalMin, [this] {
                // Asked a second time because the timer runs after the focus change has finished,
                // and the box may have been closed in the meantime.
                if (!gbxOtherGoal->isHidden())
                    edtGoalMin->setFocus(Qt::OtherFocusReason);
            });
    });
    connect(btnGoalOK, &QPushButton::clicked, this, &TPreferencesPage::btnGoalOKClick);
    connect(btnGoalX, &QPushButton::clicked, this, &TPreferencesPage::CloseOtherGoalBox);
    return gbxOtherGoal;
}

// Eligibility is passed on for checking and unchecking alike, a wish to see the comments for
// checking alone. The second box stays hidden until ShowProfile finds bridging comments.
QWidget *TPreferencesPage::CreateBridging() {
    auto *bridging = new QWidget(this);
    auto *layout = new QHBoxLayout(bridging);
    layout->setContentsMargins(0, 0, 0, 0);
    ckbLMWH = named(new QCheckBox(QStringLiteral("Eligible for LMWH Bridging"), bridging), "ckbLMWH");
    ckbViewBridge =
        named(new QCheckBox(QStringLiteral("View/Edit Bridging Comments"), bridging), "ckbViewBridge");
    ckbViewBridge->hide();
    layout->addWidget(ckbLMWH);
    layout->addWidget(ckbViewBridge);
    layout->addStretch();
    connect(ckbLMWH, &QCheckBox::toggled, this, &TPreferencesPage::bridgingEligibleToggled);
    connect(ckbViewBridge, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked)
            emit bridgingCommentsWanted();
    });
    return bridging;
}

QWidget *TPreferencesPage::CreateDrawDayRestriction() {
    auto *restriction = new QWidget(this);
    auto *layout = new QHBoxLayout(restriction);
    layout->setContentsMargins(0, 0, 0, 0);
    ckbRestrict = named(new QCheckBox(QStringLiteral("Restrict draw days"), restriction), "ckbRestrict");
    layout->addWidget(ckbRestrict, 0, Qt::AlignTop);
    pnlNoDraw = box(QStringLiteral("No draws on:"), "pnlNoDraw", restriction);
    auto *days = new QHBoxLayout(pnlNoDraw);
    // Makes the check box for one day. The caption is too short to be understood when read aloud,
    // so the full name of the day goes into the accessible name.
    auto day = [this, days](const char *caption, const char *name, const char *spoken) {
        auto *b = named(new QCheckBox(QString::fromLatin1(caption), pnlNoDraw), name);
        b->setAccessibleName(QStringLiteral("No draws on ") + QString::fromLatin1(spoken));
        days->addWidget(b);
        return b;
    };
    ckbM = day("M", "ckbM", "Monday");
    ckbT = day("T", "ckbT", "Tuesday");
    ckbW = day("W", "ckbW", "Wednesday");
    ckbTh = day("Th", "ckbTh", "Thursday");
    ckbF = day("F", "ckbF", "Friday");
    btnNoDrawOK = named(new QPushButton(pnlNoDraw), "btnNoDrawOK");
    btnNoDrawX = named(new QPushButton(QStringLiteral("X"), pnlNoDraw), "btnNoDrawX");
    btnNoDrawX->setFixedWidth(28);
    btnNoDrawX->setAccessibleName(QStringLiteral("Remove the draw-day restriction"));
    days->addWidget(btnNoDrawOK);
    days->addWidget(btnNoDrawX);
    // The button was made without a caption and gets its first one here, "&OK", as no days have
    // been applied yet.
    ShowNoDrawButton(false);
    pnlNoDraw->hide();
    layout->addWidget(pnlNoDraw);
    layout->addStretch();
    connect(ckbRestrict, &QCheckBox::toggled, this, &TPreferencesPage::ckbRestrictClick);
    connect(btnNoDrawOK, &QPushButton::clicked, this, &TPreferencesPage::btnNoDrawOKClick);
    connect(btnNoDrawX, &QPushButton::clicked, this, &TPreferencesPage::btnNoDrawXClick);
    return restriction;
}

// The memo can be written in only while the permission is checked. Withdrawing the permission
// empties it, so checking the box again does not bring the names back.
void TPreferencesPage::ckbPeopleClick() {
    const bool allowed = ckbPeople->isChecked();
    memPeople->setReadOnly(!allowed);
    QPalette palette = memPeople->palette();
    // Takes the colours from the application's palette and not from the memo's own, which this
    // method has already overwritten on an earlier call.
    palette.setColor(QPalette::Base,
                     QApplication::palette().color(allowed ? QPalette::Base : QPalette::Button));
    memPeople->setPalette(palette);
    if (!allowed)
        memPeople->clear();
}

// Keeps the stop date, the duration and the level of complexity in line with the discharge.
// Discharging dates the stop today and leaves no level chosen; taking it back clears the stop date
// and sets the level to Standard, whichever it was before. dischargedToggled goes out last, so
// that a listener reads the fields in their new state.
void TPreferencesPage::ckbDCClick(bool discharged) {
    edtDuration->setEnabled(!discharged);
    lblStopDate->setEnabled(discharged);
    edtStopDate->setEnabled(discharged);
    if (discharged) {
        edtStopDate->setText(WorkstationFormats::shortDate(Clock::today()));
        // The checked one of a group of radio buttons cannot be unchecked while they exclude
        // one another.
        for (QRadioButton *level : {rbStandard, rbComplex}) {
            level->setAutoExclusive(false);
            level->setChecked(false);
            level->setEnabled(false);
            level->setAutoExclusive(true);
        }
    } else {
        edtStopDate->clear();
        rbStandard->setEnabled(true);
        rbComplex->setEnabled(true);
        rbStandard->setChecked(true);
    }
    emit dischargedToggled(discharged);
}

void TPreferencesPage::cbxINRGoalChange() {
    // Both tests are needed, since the box also takes typed text: the index names the last entry
    // of the list, and the text confirms that it is what the box now shows.
    if (cbxINRGoal->ItemIndex() == 3 && cbxINRGoal->Text() == QLatin1String("Other")) {
        gbxOtherGoal->show();
        edtGoalMin->setFocus();
    }
    emit goalChanged(cbxINRGoal->Text());
}

// Moving through the open list changes the goal item by item; Esc means none of them.
void TPreferencesPage::RestoreGoalAtDropDown() {
    // The list is closed first in either case. If the goal is the same as when the list opened,
    // nothing has to be put back and no change is announced.
    cbxINRGoal->setDroppedDown(false);
    if (cbxINRGoal->Text() == FGoalAtDropDown)
        return;
    // A goal from the list is restored as an item, so that index and text agree again: opened at
    // "2.0-3.0" and moved to "2.5-3.5", Esc selects index 1. A range that was typed, such as
    // "1.8-2.2", is not among the items and goes back as plain text.
    const int item = cbxINRGoal->Items().IndexOf(FGoalAtDropDown);
    if (item >= 0)
        cbxINRGoal->setItemIndex(item);
    else
        cbxINRGoal->setText(FGoalAtDropDown);
    // The chart, the banner and the time in range follow the goal back.
    emit cbxINRGoal->OnChange();
}

// Turns the two fields into one range and puts it into the goal box. An empty field or a range
// that GoalRangeProblem objects to gives a message and leaves the box open with what was typed.
void TPreferencesPage::btnGoalOKClick() {
    QString minimum = edtGoalMin->text();
    QString maximum = edtGoalMax->text();
    if (minimum.isEmpty() || maximum.isEmpty()) {
        ShowMessageBox(QStringLiteral("Please complete all fields"), QStringLiteral("Incomplete Record"),
                       MessageFlags::Ok);
        return;
    }
    // Limits entered the wrong way round are exchanged: 3.5 and 2.5 become "2.5-3.5". Text that
    // cannot be read as a number counts as 0 for this comparison only; the range made from it
    // still has to pass GoalRangeProblem.
    if (WorkstationFormats::parseTypedNumber(minimum).value_or(0) >
        WorkstationFormats::parseTypedNumber(maximum).value_or(0))
        std::swap(minimum, maximum);
    const QString goal = minimum + u'-' + maximum;
    if (const auto problem = GoalRangeProblem(goal)) {
        ShowMessageBox(problem->text, problem->caption, MessageFlags::Ok);
        edtGoalMin->setFocus();
        return;
    }
    // The range goes in before the box closes, because closing puts the focus on the goal field,
    // which should by then hold the range and no longer "Other".
    cbxINRGoal->setText(goal);
    CloseOtherGoalBox();
    emit goalChanged(Goal());
}

// Hiding comes first: the focus handler in CreateOtherGoalBox brings the focus back as long as the
// box is not hidden, and would undo the move to the goal field.
void TPreferencesPage::CloseOtherGoalBox() {
    gbxOtherGoal->hide();
    cbxINRGoal->EditBox()->setFocus();
}

void TPreferencesPage::ckbRestrictClick() {
    pnlNoDraw->setVisible(ckbRestrict->isChecked());
}

// Codes the days by their place in DayBoxes(), counted from 1: with the second and the fourth box
// checked the result is "24". No day checked gives an empty string. ShowProfile reads the same
// digits, so a change in the order of DayBoxes() would change the meaning of days already filed.
QString TPreferencesPage::CheckedNoDrawDays() const {
    QString digits;
    const QList<QCheckBox *> days = DayBoxes();
    for (int i = 0; i < days.size(); ++i)
        if (days[i]->isChecked())
            digits += QString::number(i + 1);
    return digits;
}

// Passes the checked days on and turns the button to "&Revise". The signal goes out after the
// message has been closed, and its text is empty if no day was checked.
void TPreferencesPage::btnNoDrawOKClick() {
    ShowMessageBox(QStringLiteral("Changes will be made upon completion of the visit."),
                   QStringLiteral("Changes Applied on Completion"), MessageFlags::IconInformation);
    ShowNoDrawButton(true);
    emit noDrawDaysApplied(CheckedNoDrawDays());
}

// Unchecking ckbRestrict hides the panel by way of ckbRestrictClick. The days are unchecked as
// well, so the panel is blank when it is opened the next time.
void TPreferencesPage::btnNoDrawXClick() {
    for (QCheckBox *b : DayBoxes())
        b->setChecked(false);
    ckbRestrict->setChecked(false);
    ShowNoDrawButton(false);
    emit noDrawDaysCleared();
}

// The caption tells whether days have been applied: false before that and after "X", true after
// "OK" and for days that came with the profile.
void TPreferencesPage::ShowNoDrawButton(bool revise) {
    btnNoDrawOK->setText(revise ? QStringLiteral("&Revise") : QStringLiteral("&OK"));
    btnNoDrawOK->setAccessibleName(revise ? QStringLiteral("Revise the days without draws")
                                          : QStringLiteral("Apply the days without draws"));
    // Wide enough for its caption at any font; the narrow "&OK" of old clipped at large fonts.
    btnNoDrawOK->setMinimumWidth(revise ? 50 : 20);
}

QStringList TPreferencesPage::MemoLines(const QPlainTextEdit *memo) {
    return ProfileMemoLines(memo->toPlainText());
}

// Watches the fields it was installed on without taking part in their work: the event goes on to
// the field except for two kinds of key in the goal box, the Esc that closes its open list and the
// characters that GoalKeyRefused turns down.
bool TPreferencesPage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress)
        emit workedIn();
    if (event->type() == QEvent::KeyPress && watched == cbxINRGoal->EditBox()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // With the list closed, Esc is left to the usual handling; GoalKeyRefused lets it pass, as
        // it types no printable character.
        if (key->key() == Qt::Key_Escape && cbxINRGoal->DroppedDown()) {
            RestoreGoalAtDropDown();
            return true;
        }
        if (GoalKeyRefused(key))
            return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // A drop-down list or another window taking the focus is not leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            CheckLeftField(watched);
    }
    return QWidget::eventFilter(watched, event);
}

// Lets through what a goal is made of: digits, the hyphen, the workstation's decimal separator,
// and "O" in either case, the first letter of "Other". Where the separator is a comma, "2,0-3,0"
// can be typed and the point is refused.
bool TPreferencesPage::GoalKeyRefused(const QKeyEvent *key) const {
    const QString text = key->text();
    // Keys that type nothing (arrows, Tab, Delete) move about the box as anywhere else.
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    // Control combinations such as Ctrl+C have been let through above, since their text is a
    // control character and not printable.
    const QChar c = text.at(0);
    return !(c.isDigit() || c == u'-' || c == u'O' || c == u'o' ||
             c == WorkstationFormats::decimalSeparator());
}

// Brings the code into line with the indication chosen from the list. Text that matches no entry
// has the index -1 and leaves the code untouched.
void TPreferencesPage::cbxIndicChange() {
    const int index = cbxIndic->ItemIndex();
    if (IndicChanging || index < 0)
        return;
    // Closing the list or handling "Other" can change the combo box again while this method is
    // still running. The flag makes such a nested call return at once, so the outer call alone
    // decides the code.
    IndicChanging = true;
    cbxIndic->setDroppedDown(false);
    // "Other" has no code of its own to show: the signal asks for an indication to be looked up,
    // and ShowChosenIndication takes the result.
    if (cbxIndic->Text() == QLatin1String("Other"))
        emit otherIndicationChosen();
    else
        edtICD9->setText(IndicationEntryCode(cbxIndic->Items()[index]));
    IndicChanging = false;
}

// Takes the indication found for "Other" and adds it to the list as an entry of its own. An empty
// code means that none was chosen, and the code field is cleared.
void TPreferencesPage::ShowChosenIndication(const QString &code, const QString &text) {
    if (code.isEmpty()) {
        edtICD9->clear();
        return;
    }
    const QStringList items = cbxIndic->Items().ToStringList();
    const QStringList list = IndicationsWithChosen(items, text, code);
    if (list == items)
        return;
    cbxIndic->Items().Assign(list);
    // Entries have the form text^code, so the new one is found by putting the same string
    // together; looking for the text alone would not match.
    cbxIndic->setItemIndex(int(list.indexOf(text + u'^' + code)));
    edtICD9->setText(code);
}

// Returns true when it has warned about the clinic and will send the focus back to it. False means
// that there is no objection or that another check is still under way, in which case no second
// message appears.
bool TPreferencesPage::RefuseEmptyClinic() {
    const auto problem = ProfileFieldProblem(TProfileField::Clinic, cbxSite->Text(), {});
    if (!problem || FChecking)
        return false;
    FChecking = true;
    ShowMessageBox(problem->text, problem->caption, MessageFlags::IconWarning);
    // The return of the focus waits until the current focus change is done. FChecking is released
    // after that, so the loss of focus in the field the user was heading for starts no check of
    // its own.
    QTimer::singleShot(0, cbxSite, [this] {
        cbxSite->EditBox()->setFocus(Qt::OtherFocusReason);
        FChecking = false;
    });
    return true;
}

// Typing that matches no entry gives the index -1 and is not reported; clinicChosen goes out with
// the key of a listed clinic.
void TPreferencesPage::cbxSiteChange() {
    const int index = cbxSite->ItemIndex();
    if (index >= 0)
        emit clinicChosen(ClinicItemKey(cbxSite->Items()[index]));
}

// Finds out which field was left, has ProfileFieldProblem judge its text and, on an objection,
// shows it and brings the focus back. It does nothing while an earlier objection is being dealt
// with, or for a control it does not know.
void TPreferencesPage::CheckLeftField(QObject *field) {
    if (FChecking)
        return;
    QWidget *control = nullptr;
    TProfileField kind{};
    if (field == cbxSite->EditBox()) {
        RefuseEmptyClinic();
        return;
    }
    if (field == cbxINRGoal->EditBox()) {
        control = cbxINRGoal->EditBox();
        kind = TProfileField::Goal;
    } else if (field == cbxIndic->EditBox()) {
        control = cbxIndic->EditBox();
        kind = TProfileField::Indication;
    } else if (field == edtSDate) {
        control = edtSDate;
        kind = TProfileField::StartDate;
    } else if (field == edtOrientDate) {
        control = edtOrientDate;
        kind = TProfileField::OrientationDate;
    } else if (field == edtDuration) {
        control = edtDuration;
        kind = TProfileField::Duration;
    } else {
        return;
    }
    // The cast holds because the kinds other than goal and indication come from the three line
    // edits above. A new kind with a different control needs a branch of its own here.
    const QString text = kind == TProfileField::Goal         ? cbxINRGoal->Text()
                         : kind == TProfileField::Indication ? cbxIndic->Text()
                                                             : static_cast<QLineEdit *>(control)->text();
    // The rules depend on more than the text of the field. FNewPatient is set by
    // EnterNewPatientMode, the encounter and ICD-10 settings by ShowClinicParameters, so those
    // have to run before the user reaches the fields.
    TProfileCheckContext context;
    context.newPatient = FNewPatient;
    context.otherGoalShown = !gbxOtherGoal->isHidden();
    context.encounterDataFiled = FEncounterDataFiled;
    context.icd10 = FICD10Active;
    context.indicationCode = edtICD9->text();
    const auto problem = ProfileFieldProblem(kind, text, context);
    if (!problem)
        return;
    FChecking = true;
    ShowMessageBox(problem->text, problem->caption, MessageFlags::Ok);
    // The focus is still moving to the next field; it comes back once that is done.
    QTimer::singleShot(0, control, [this, control] {
        control->setFocus(Qt::OtherFocusReason);
        FChecking = false;
    });
}

void TPreferencesPage::ShowClinics(const QStringList &items) {
    cbxSite->Items().Assign(items);
}

// Selects the clinic when there is no choice to make and returns its key. An empty list and a list
// of two or more both give nullopt and leave the box as it was.
std::optional<QString> TPreferencesPage::SelectOnlyClinic() {
    if (cbxSite->Items().Count() != 1)
        return std::nullopt;
    cbxSite->setItemIndex(0);
    return ClinicItemKey(cbxSite->Items()[0]);
}

// Takes over the settings of a clinic and adapts the indication captions to them. The clinic is
// selected by its name among the items already in the box; if the name is not there, the selection
// stays as it was.
void TPreferencesPage::ShowClinicParameters(const TClinicParameters &parameters, bool newPatient) {
    FEncounterDataFiled = parameters.FileEncounterData;
    FICD10Active = parameters.FICD10Active;
    for (int i = 0; i < cbxSite->Items().Count(); ++i)
        if (ClinicItemName(cbxSite->Items()[i]) == parameters.ClinicName)
            cbxSite->setItemIndex(i);
    const bool autoPrimary = !parameters.AutoPrimaryCode.isEmpty();
    lblAutoPrimary->setVisible(autoPrimary);
    lblAutoPrimaryText->setVisible(autoPrimary);
    lblAutoPrimaryText->setText(parameters.AutoPrimaryText);
    lblIndic->setText(IndicationCaption(parameters));
    const bool autoSecondary = !parameters.AutoSecondaryCode.isEmpty();
    lblAutoSecondary->setVisible(autoSecondary);
    lblAutoSecondaryText->setVisible(autoSecondary);
    lblAutoSecondaryText->setText(parameters.AutoSecondaryText);
    // IndicationCaption has just replaced the whole caption, including the mark for a required
    // field that EnterNewPatientMode may have put there, so the mark is added again.
    if (newPatient)
        lblIndic->setText(requiredCaption(lblIndic->text()));
}

void TPreferencesPage::ShowIndications(const TIndicationList &indications) {
    // A list the user already has is better than the built-in one.
    if (indications.corrupt && cbxIndic->Items().Count() > 0)
        return;
    // Set after the early return, so that the flag always describes the list in the box: a site's
    // list that was kept in place of the built-in one does not count as built-in.
    FBuiltInIndications = indications.corrupt;
    cbxIndic->Items().Assign(indications.items);
    // Wide enough for the longest indication, so that none is cut off in the box or its list.
    int widest = 0;
    for (int i = 0; i < cbxIndic->Items().Count(); ++i)
        widest = std::max(
            widest, cbxIndic->fontMetrics().horizontalAdvance(IndicationEntryText(cbxIndic->Items()[i])));
    // The width is the longest text plus three line heights: with 300 pixels of text and a height
    // of 16 it comes to 348. It grows with the font, and an empty list leaves just the three
    // heights.
    cbxIndic->setMinimumWidth(widest + 3 * cbxIndic->fontMetrics().height());
}

// Lays the profile over the page. The three memos are replaced outright, while an empty goal,
// indication, date or duration leaves what the page already shows. The check boxes are mostly set
// through their normal slots, so the dependent controls follow as they do for a click.
void TPreferencesPage::ShowProfile(const TProfileRecord &profile) {
    // The first line decides whether permission was given. Checking the box makes the memo
    // writable by way of ckbPeopleClick.
    if (!profile.People.value(0).isEmpty())
        ckbPeople->setChecked(true);
    memSpecInstr->setPlainText(profile.SpecialInstructions.join(u'\n'));
    memRisk->setPlainText(profile.Risks.join(u'\n'));
    memPeople->setPlainText(profile.People.join(u'\n'));
    if (!profile.Goal().isEmpty())
        cbxINRGoal->setText(RecordNumbers::toWorkstation(profile.Goal()));
    if (profile.HasIndication()) {
        // An indication once looked up for "Other" is not in the clinic's list; without its entry
        // the box would show nothing and the next filing would lose it. (The built-in stand-in
        // list stays as it is: the user has been told to have the site's list mended.)
        const QStringList items = cbxIndic->Items().ToStringList();
        // Compares the names without the codes, so an entry with the same name but another code
        // counts as listed and nothing is added.
        const bool listed = std::any_of(items.cbegin(), items.cend(), [&](const QString &item) {
            return IndicationEntryText(item) == profile.IndicationName();
        });
        if (!listed && !profile.IndicationCode().isEmpty() && !FBuiltInIndications)
            cbxIndic->Items().Assign(
                IndicationsWithChosen(items, profile.IndicationName(), profile.IndicationCode()));
        cbxIndic->SetTextAutoComplete(profile.IndicationName());
        // Shows a long name from its beginning; after text is set, the cursor would otherwise
        // stand at its end.
        cbxIndic->EditBox()->setCursorPosition(0);
        // A code that is already in the field takes precedence over the one in the profile.
        if (edtICD9->text().isEmpty())
            edtICD9->setText(profile.IndicationCode());
    }
    auto setIfGiven = [](QLineEdit *edit, const QString &text) {
        if (!text.isEmpty())
            edit->setText(text);
    };
    setIfGiven(edtSDate, profile.StartDate());
    const bool inactive = profile.Discharged();
    // This has to stand before the stop date: the slot it runs writes that field. For a discharge
    // filed on an earlier day, the reverse order would replace the filed date with today's.
    if (inactive)
        ckbDC->setChecked(true);
    // The discharge's own date stays; checking the box dated it today.
    if (profile.StopDate() != QLatin1String("Inactive"))
        setIfGiven(edtStopDate, profile.StopDate());
    setIfGiven(edtDuration, profile.Duration());
    setIfGiven(edtOrientDate, profile.OrientationDate());
    if (profile.SignedAgreement() == QLatin1String("Y"))
        ckbSigned->setChecked(true);
    // For a discharged patient ckbDCClick has just unchecked and disabled both levels, and setting
    // them here would choose one again.
    if (!inactive) {
        // For "1" the second line does the work: checking Complex unchecks Standard, as the two
        // exclude one another. A value other than "0" and "1" leaves the present choice, since Qt
        // does not uncheck the chosen button of such a group.
        rbStandard->setChecked(profile.Complexity() == QLatin1String("0"));
        rbComplex->setChecked(profile.Complexity() == QLatin1String("1"));
    }
    if (profile.MessageOnMachine())
        ckbMsgMachine->setChecked(true);
    if (profile.TakesMedsInMorning())
        ckbAMMeds->setChecked(true);
    if (!profile.NoDrawDays().isEmpty()) {
        const QList<QCheckBox *> days = DayBoxes();
        // Reads the digits as CheckedNoDrawDays writes them: "24" checks the second and the fourth
        // box and unchecks the others.
        for (int i = 0; i < days.size(); ++i)
            days[i]->setChecked(profile.NoDrawDays().contains(QString::number(i + 1)));
        // Opens the panel by way of ckbRestrictClick. The button then says "&Revise", because
        // these days are already on file.
        ckbRestrict->setChecked(true);
        ShowNoDrawButton(true);
    }
    {
        // Loading opens no dialog.
        const QSignalBlocker quiet(ckbLMWH);
        ckbLMWH->setChecked(profile.BridgingEligible);
    }
    ckbViewBridge->setVisible(!profile.BridgeComments.isEmpty());
    // What came from the server is not a change of the user's.
    SpecialInstrChanged = RisksChanged = PeopleChanged = false;
}

// Marks the fields a new patient cannot do without and gives them their first values. It is meant
// to run once, as requiredCaption is applied to the captions as they stand.
void TPreferencesPage::EnterNewPatientMode(const QString &entryDate, const QString &phones) {
    FNewPatient = true;
    for (QLabel *l : {lblIndic, lblINRGoal, lblSite, lblOrientDate, lblDuration})
        l->setText(requiredCaption(l->text()));
    for (QRadioButton *b : {rbStandard, rbComplex})
        b->setText(requiredCaption(b->text()));
    for (QWidget *w : {static_cast<QWidget *>(cbxIndic), static_cast<QWidget *>(cbxINRGoal),
                       static_cast<QWidget *>(cbxSite), static_cast<QWidget *>(edtOrientDate),
                       static_cast<QWidget *>(edtDuration), static_cast<QWidget *>(rbStandard),
                       static_cast<QWidget *>(rbComplex)})
        markRequired(w);
    rbStandard->setChecked(true);
    // With this, "&Apply" is the one of the two buttons that can still be used on the page.
    btnSExit->setEnabled(false);
    // Both date fields hold 8 characters and QLineEdit cuts longer text, so the entry date has to
    // come with a two-digit year: "10/25/2024" would be shown as "10/25/20".
    edtOrientDate->setText(entryDate);
    edtSDate->setText(entryDate);
    // The change of text sets SpecialInstrChanged, so phones entered here count as a change to the
    // instructions, although the user has typed nothing.
    memSpecInstr->setPlainText(phones);
}

// The goal in the record's form of numbers, whatever the workstation's separator: "2,0-3,0" in the
// box is returned as "2.0-3.0".
QString TPreferencesPage::Goal() const {
    return RecordNumbers::fromWorkstation(cbxINRGoal->Text());
}
