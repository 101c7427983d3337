/*
 * Builds the form for a patient's clinic, indication, INR goal, dates and permissions, and fills
 * it from separate sources: the clinic list, the clinic's parameters, the indication list and the
 * profile. The clinic list has to be in place before SelectOnlyClinic or ShowClinicParameters,
 * since both work on the items of cbxSite. ShowProfile and EnterNewPatientMode write some of the
 * same fields, so their order matters. Mouse presses in the goal and indication boxes are reported
 * through workedIn.
 */
#include "PreferencesPage.h"

#include "PageControls.h"
#include "PatientSession.h"
#include "QXCtrls.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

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
    for (QLabel *l : {lblAutoPrimary, lblAutoPrimaryText, lblAutoSecondary, lblAutoSecondaryText})
        l->hide();

    lblIndic = label(QStringLiteral("Primary Indication:"), "lblIndic", this);
    cbxIndic = named(new TQXComboBox(this), "cbxIndic");
    cbxIndic->setListItemsOnly(true);
    cbxIndic->setPieces(QStringLiteral("1"));
    nameCombo(cbxIndic, QStringLiteral("Indication"));
    edtICD9 = edit("edtICD9", this, true);
    edtICD9->setMaximumWidth(90);
    edtICD9->setAccessibleName(QStringLiteral("Indication code"));
    auto *indication = new QHBoxLayout;
    indication->addWidget(cbxIndic, 1);
    indication->addWidget(edtICD9);
    form->addRow(lblIndic, indication);

    lblINRGoal = label(QStringLiteral("INR Goal:"), "lblINRGoal", this);
    cbxINRGoal = named(new TQXComboBox(this), "cbxINRGoal");
    // Unlike the clinic and indication boxes, this one is not set to list items only; ShowProfile
    // writes the profile's goal into it as text.
    for (const char *goal : {"1.5-2.5", "2.0-3.0", "2.5-3.5", "Other"})
        cbxINRGoal->Items().Add(QString::fromLatin1(goal));
    nameCombo(cbxINRGoal, QStringLiteral("INR Goal"));
    form->addRow(lblINRGoal, cbxINRGoal);

    lblSDate = label(QStringLiteral("Start Date:"), "lblSDate", this);
    edtSDate = edit("edtSDate", this);
    form->addRow(lblSDate, edtSDate);
    lblStopDate = label(QStringLiteral("Stop Date:"), "lblStopDate", this);
    edtStopDate = edit("edtStopDate", this);
    form->addRow(lblStopDate, edtStopDate);
    lblDuration = label(QStringLiteral("Duration:"), "lblDuration", this);
    edtDuration = edit("edtDuration", this);
    form->addRow(lblDuration, edtDuration);
    lblOrientDate = label(QStringLiteral("Orientation Date:"), "lblOrientDate", this);
    edtOrientDate = edit("edtOrientDate", this);
    form->addRow(lblOrientDate, edtOrientDate);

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
    ckbPtDC = named(new QCheckBox(QStringLiteral("d/c from clinic"), this), "ckbPtDC");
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
    memPeople->setMaximumHeight(60);
    memPeople->setAccessibleName(QStringLiteral("Persons who may take a message"));
    // The casts give the braced list a single element type; without them the mixed widget pointers
    // would not compile in a range-for.
    for (QWidget *w : {static_cast<QWidget *>(ckbPtDC), static_cast<QWidget *>(ckbSigned),
                       static_cast<QWidget *>(ckbMsgMachine), static_cast<QWidget *>(ckbAMMeds),
                       static_cast<QWidget *>(ckbPeople), static_cast<QWidget *>(memPeople)})
        right->addWidget(w);
    auto *specialInstructions = new QLabel(QStringLiteral("Special  Instructions:"), this);
    right->addWidget(specialInstructions);
    memSpecInstr = memo("memSpecInstr", this);
    specialInstructions->setBuddy(memSpecInstr);
    right->addWidget(memSpecInstr);
    auto *risks = new QLabel(QStringLiteral("Secondary Indication(s) / Risks:"), this);
    right->addWidget(risks);
    memRisk = memo("memRisk", this);
    risks->setBuddy(memRisk);
    right->addWidget(memRisk);
    grid->addLayout(right, 0, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCUpdate = named(new QPushButton(QStringLiteral("&Apply"), this), "btnCUpdate");
    btnSExit = named(new QPushButton(QStringLiteral("&Save/Exit"), this), "btnSExit");
    buttons->addWidget(btnCUpdate);
    buttons->addWidget(btnSExit);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // A mouse press goes to the innermost widget under the pointer, so the edit box inside each
    // combo needs the filter too; on the combo alone it would miss clicks in the text.
    for (QWidget *w :
         {static_cast<QWidget *>(cbxINRGoal), static_cast<QWidget *>(cbxIndic),
          static_cast<QWidget *>(cbxINRGoal->EditBox()), static_cast<QWidget *>(cbxIndic->EditBox())})
        w->installEventFilter(this);
}

// The press is only reported, not consumed: the base class lets the event go on to its widget, so
// the boxes react as usual. Changes made by keyboard or from code do not emit the signal here.
bool TPreferencesPage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress)
        emit workedIn();
    return QWidget::eventFilter(watched, event);
}

void TPreferencesPage::ShowClinics(const QStringList &items) {
    cbxSite->Items().Assign(items);
}

// With exactly one clinic in the list, that clinic is selected and its key returned; with none or
// several the selection is left alone and the result is empty.
std::optional<QString> TPreferencesPage::SelectOnlyClinic() {
    if (cbxSite->Items().Count() != 1)
        return std::nullopt;
    cbxSite->setItemIndex(0);
    return ClinicItemKey(cbxSite->Items()[0]);
}

// The clinic is found by its name, not its key. The loop does not stop at a match, so of two items
// with the same name the last is selected, and without a match the selection stays.
void TPreferencesPage::ShowClinicParameters(const TClinicParameters &parameters, bool newPatient) {
    for (int i = 0; i < cbxSite->Items().Count(); ++i)
        if (ClinicItemName(cbxSite->Items()[i]) == parameters.ClinicName)
            cbxSite->setItemIndex(i);
    // The code, not the text, decides whether a row shows: text without a code is set but stays
    // hidden, and a clinic without codes hides the rows an earlier clinic had shown.
    const bool autoPrimary = !parameters.AutoPrimaryCode.isEmpty();
    lblAutoPrimary->setVisible(autoPrimary);
    lblAutoPrimaryText->setVisible(autoPrimary);
    lblAutoPrimaryText->setText(parameters.AutoPrimaryText);
    lblIndic->setText(IndicationCaption(parameters));
    const bool autoSecondary = !parameters.AutoSecondaryCode.isEmpty();
    lblAutoSecondary->setVisible(autoSecondary);
    lblAutoSecondaryText->setVisible(autoSecondary);
    lblAutoSecondaryText->setText(parameters.AutoSecondaryText);
    // The caption was just replaced, which drops any required mark EnterNewPatientMode had put on
    // it, so it is marked again.
    if (newPatient)
        lblIndic->setText(requiredCaption(lblIndic->text()));
}

void TPreferencesPage::ShowIndications(const TIndicationList &indications) {
    // A list the user already has is better than the built-in one.
    if (indications.corrupt && cbxIndic->Items().Count() > 0)
        return;
    // A corrupt answer still gets here when the box is empty, since there is then no earlier list
    // to keep.
    cbxIndic->Items().Assign(indications.items);
}

// Dates, duration and goal are filled in only when the profile has them, and the check boxes are
// ticked but never unticked. A second profile shown on the same page would therefore inherit ticks
// and texts from the first. The three memos are replaced in any case, even by nothing.
void TPreferencesPage::ShowProfile(const TProfileRecord &profile) {
    // value(0) gives a blank for an empty list, so no names means no tick.
    if (!profile.People.value(0).isEmpty())
        ckbPeople->setChecked(true);
    memSpecInstr->setPlainText(profile.SpecialInstructions.join(u'\n'));
    memRisk->setPlainText(profile.Risks.join(u'\n'));
    memPeople->setPlainText(profile.People.join(u'\n'));
    if (!profile.Goal().isEmpty())
        cbxINRGoal->setText(profile.Goal());
    if (profile.HasIndication()) {
        cbxIndic->SetTextAutoComplete(profile.IndicationName());
        // A code found in the field once the name is set is kept; the profile's code goes only
        // into an empty field.
        if (edtICD9->text().isEmpty())
            edtICD9->setText(profile.IndicationCode());
    }
    auto setIfGiven = [](QLineEdit *edit, const QString &text) {
        if (!text.isEmpty())
            edit->setText(text);
    };
    setIfGiven(edtSDate, profile.StartDate());
    setIfGiven(edtStopDate, profile.StopDate());
    setIfGiven(edtDuration, profile.Duration());
    setIfGiven(edtOrientDate, profile.OrientationDate());
    if (profile.SignedAgreement() == QLatin1String("Y"))
        ckbSigned->setChecked(true);
    // "0" checks Standard and "1" checks Complex. Any other value checks neither, yet does not
    // clear an earlier choice: the two buttons share a parent and are auto-exclusive, and Qt
    // ignores unchecking the checked button of such a group.
    rbStandard->setChecked(profile.Complexity() == QLatin1String("0"));
    rbComplex->setChecked(profile.Complexity() == QLatin1String("1"));
    if (profile.MessageOnMachine())
        ckbMsgMachine->setChecked(true);
    if (profile.TakesMedsInMorning())
        ckbAMMeds->setChecked(true);
}

// Marks what must be entered and puts in defaults: Standard complexity, and the entry date as both
// orientation and start date. The phones replace the special instructions, so a later ShowProfile
// would overwrite them with the profile's own.
void TPreferencesPage::EnterNewPatientMode(const QString &entryDate, const QString &phones) {
    for (QLabel *l : {lblIndic, lblINRGoal, lblSite, lblOrientDate, lblDuration})
        l->setText(requiredCaption(l->text()));
    // A radio button carries its own caption, so the required mark goes on the button itself.
    for (QRadioButton *b : {rbStandard, rbComplex})
        b->setText(requiredCaption(b->text()));
    for (QWidget *w : {static_cast<QWidget *>(cbxIndic), static_cast<QWidget *>(cbxINRGoal),
                       static_cast<QWidget *>(cbxSite), static_cast<QWidget *>(edtOrientDate),
                       static_cast<QWidget *>(edtDuration), static_cast<QWidget *>(rbStandard),
                       static_cast<QWidget *>(rbComplex)})
        markRequired(w);
    rbStandard->setChecked(true);
    btnSExit->setEnabled(false);
    edtOrientDate->setText(entryDate);
    edtSDate->setText(entryDate);
    memSpecInstr->setPlainText(phones);
}

QString TPreferencesPage::Goal() const {
    return cbxINRGoal->Text();
}
