/*
 * Lays out a banner in three columns: patient details and notices, the contact box, and the last
 * INR on a coloured panel. The constructor creates the labels, empty, with fixed captions or
 * hidden, and the Show methods then fill or reveal them one by one. The INR panel keeps state
 * between calls: ShowLastInr stores the value and ColourLastInr the goal, and once a goal is known
 * each new value is coloured again. FPlainPalette holds the uncoloured look that colouring starts
 * from.
 */
#include "PatientBanner.h"

#include "Indications.h"
#include "LastInr.h"
#include "PageControls.h"
#include "WorkstationFormats.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TPatientBanner::TPatientBanner(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlTop"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);

    lblPtName = label(QString(), "lblPtName", this);
    QFont bold = lblPtName->font();
    bold.setBold(true);
    // Scaled from the font in use, so the name follows the workstation's text size: 10 points
    // become 13.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblPtName->setFont(bold);
    lblBannerIndic = label(QString(), "lblBannerIndic", this);
    lblBannerGoal = label(QString(), "lblBannerGoal", this);
    lblBannerClinic = label(QString(), "lblBannerClinic", this);
    lblComplex = label(QStringLiteral("Complex Patient"), "lblComplex", this);
    lblComplex->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    // A hidden label takes no room in the layout, so the notices beside it close up.
    lblComplex->hide();
    lblAgreement = label(QString(), "lblAgreement", this);
    lblMsgPermission = label(QString(), "lblMsgPermission", this);
    lblMsgPermission->setWordWrap(true);
    lblAMMeds = label(QStringLiteral("Takes AM meds"), "lblAMMeds", this);
    lblAMMeds->hide();
    lblPeople = label(QString(), "lblPeople", this);
    lblPeople->setWordWrap(true);
    lblPeople->hide();
    lblIncomplete = label(QStringLiteral("Incomplete Entry"), "lblIncomplete", this);
    lblIncomplete->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    lblIncomplete->hide();

    auto *left = new QVBoxLayout;
    for (QLabel *l : {lblPtName, lblBannerIndic, lblBannerGoal, lblBannerClinic, lblAgreement,
                      lblMsgPermission, lblPeople})
        left->addWidget(l);
    auto *notices = new QHBoxLayout;
    notices->addWidget(lblComplex);
    notices->addWidget(lblAMMeds);
    notices->addWidget(lblIncomplete);
    notices->addStretch();
    left->addLayout(notices);
    left->addStretch();
    grid->addLayout(left, 0, 0);

    gbxContact = box(QStringLiteral("Official Contact Information"), "gbxContact", this);
    auto *contact = new QVBoxLayout(gbxContact);
    contact->setSpacing(0);
    lblSadr1 = label(QString(), "lblSadr1", gbxContact);
    lblSadr2 = label(QString(), "lblSadr2", gbxContact);
    lblSadr3 = label(QString(), "lblSadr3", gbxContact);
    lblCSZ = label(QString(), "lblCSZ", gbxContact);
    lblHomePhone = label(QStringLiteral("Home Phone:"), "lblHomePhone", gbxContact);
    lblWorkPhone = label(QStringLiteral("Work Phone:"), "lblWorkPhone", gbxContact);
    for (QLabel *l : {lblSadr1, lblSadr2, lblSadr3, lblCSZ, lblHomePhone, lblWorkPhone})
        contact->addWidget(l);
    grid->addWidget(gbxContact, 0, 1);

    pnlLastINR = named(new QWidget(this), "pnlLastINR");
    // A child widget does not paint its own background by default; without this the Window colour
    // set in ColourLastInr would not show on the panel.
    pnlLastINR->setAutoFillBackground(true);
    // Must be taken before any colouring, since ColourLastInr goes back to it.
    FPlainPalette = pnlLastINR->palette();
    auto *inr = new QVBoxLayout(pnlLastINR);
    lblLastINR = label(QStringLiteral("Last INR:"), "lblLastINR", pnlLastINR);
    lblINRval = label(QString(), "lblINRval", pnlLastINR);
    QFont big = lblINRval->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    lblINRval->setFont(big);
    lblINRdate = label(QString(), "lblINRdate", pnlLastINR);
    for (QLabel *l : {lblLastINR, lblINRval, lblINRdate}) {
        l->setAlignment(Qt::AlignCenter);
        inr->addWidget(l);
    }
    pnlLastINR->setMinimumWidth(110);
    grid->addWidget(pnlLastINR, 0, 2);
    // The first column takes the spare width, while the contact box and the INR panel keep to the
    // size they need.
    grid->setColumnStretch(0, 1);
}

void TPatientBanner::ShowPatient(const QString &nameAndSsn) {
    lblPtName->setText(nameAndSsn);
}

void TPatientBanner::ShowClinic(const QString &clinicName) {
    lblBannerClinic->setText(QStringLiteral("Clinic: ") + clinicName);
}

// Title and line visibility are worked out afresh on each call, so a line hidden for one address
// returns for the next, and the temporary heading goes away with the temporary address.
void TPatientBanner::ShowContact(const TPatientAddress &address, const TPatientPhones &phones) {
    const TAddressLines lines = AddressLinesOf(address);
    lblSadr1->setText(lines.line1);
    lblSadr2->setText(lines.line2);
    lblSadr3->setText(lines.line3);
    lblCSZ->setText(lines.cityLine);
    // A blank line would be read out as an empty text.
    for (QLabel *line : {lblSadr1, lblSadr2, lblSadr3, lblCSZ})
        line->setVisible(!line->text().trimmed().isEmpty());
    gbxContact->setTitle(address.temporary ? QStringLiteral("TEMPORARY address:")
                                           : QStringLiteral("Official Contact Information"));
    lblHomePhone->setText(HomePhoneText(phones));
    lblWorkPhone->setText(WorkPhoneText(phones));
}

// Fills in what the profile has and leaves the rest standing: an empty goal, a missing indication
// or an agreement other than "N" does not clear its label. Morning meds are switched on here but
// not off; ShowAMMeds does both. Complexity is set on each call.
void TPatientBanner::ShowProfile(const TProfileRecord &profile) {
    if (!profile.Goal().isEmpty())
        ShowGoal(profile.Goal());
    if (profile.HasIndication())
        ShowIndication(profile.IndicationName());
    if (profile.SignedAgreement() == QLatin1String("N"))
        lblAgreement->setText(QStringLiteral("NO signed agreement."));
    // A discharge outranks the recorded complexity: a discharged patient with complexity "1" gets
    // level 2. An empty or non-numeric complexity converts to 0, which hides the label.
    ShowComplexity(profile.Discharged() ? 2 : profile.Complexity().toInt());
    if (profile.TakesMedsInMorning())
        lblAMMeds->show();
}

void TPatientBanner::ShowIndication(const QString &indication) {
    lblBannerIndic->setText(BannerIndicationText(indication));
}

// Changes the text alone; the panel's colour follows a new goal when ColourLastInr is called with
// it.
void TPatientBanner::ShowGoal(const QString &goal) {
    lblBannerGoal->setText(QStringLiteral("INR Goal: ") + RecordNumbers::toWorkstation(goal));
}

void TPatientBanner::ShowAMMeds(bool takesMorningMeds) {
    lblAMMeds->setVisible(takesMorningMeds);
}

void TPatientBanner::ShowMessagePermission(const QString &notice) {
    lblMsgPermission->setText(notice);
}

// Level 1 reads "Complex Patient" and level 2 "Inactive Patient", on the same label. For other
// levels, such as 0, the text is set too but stays hidden.
void TPatientBanner::ShowComplexity(int level) {
    lblComplex->setText(level == 2 ? QStringLiteral("Inactive Patient") : QStringLiteral("Complex Patient"));
    lblComplex->setVisible(level == 1 || level == 2);
}

// Replaces the text ShowProfile may have put here, so of the two the later call wins; an empty
// notice blanks the line.
void TPatientBanner::ShowAgreement(const QString &notice) {
    lblAgreement->setText(notice);
}

void TPatientBanner::ShowPeople(const QString &notice) {
    lblPeople->setText(notice);
    lblPeople->setVisible(!notice.isEmpty());
}

void TPatientBanner::ShowLastInr(const QString &value, const QString &date) {
    // Kept in the form it was passed in, because ColourLastInr judges this value and not the
    // workstation text on the label. It has to be stored before the recolouring below.
    FLastInrValue = value;
    lblINRval->setText(RecordNumbers::toWorkstation(value));
    lblINRdate->setText(date);
    // The date is a Tab stop while there is one, and an empty label is skipped.
    lblINRdate->setFocusPolicy(date.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    // Until ColourLastInr has been called there is no goal to judge by, and the panel stays plain.
    if (FColourGoal)
        ColourLastInr(*FColourGoal);
}

// Gives back the date text exactly as ShowLastInr received it, or an empty text before the first
// call.
QString TPatientBanner::LastInrDate() const {
    return lblINRdate->text();
}

void TPatientBanner::ColourLastInr(const QString &goal) {
    // Stored ahead of the early return, so the next ShowLastInr uses this goal even if nothing is
    // recoloured now. When ShowLastInr is the caller, goal is FColourGoal itself and the
    // assignment changes nothing.
    FColourGoal = goal;
    const TInrStanding standing = LastInrStanding(FLastInrValue, goal);
    // Colours and spoken description both stay as the previous call left them.
    if (standing == TInrStanding::Unchanged)
        return;
    const bool inGoal = standing == TInrStanding::InGoal;
    // Starting from the plain palette and not the current one means that NoInr, which sets no
    // colours, brings back the uncoloured look after a red or green value.
    QPalette palette = FPlainPalette;
    if (standing != TInrStanding::NoInr) {
        // In goal gives black on pale green, otherwise white on red; background and text change
        // together to stay readable.
        palette.setColor(QPalette::Window, inGoal ? QColor(0xC0, 0xDC, 0xC0) : QColor(Qt::red));
        palette.setColor(QPalette::WindowText, inGoal ? QColor(Qt::black) : QColor(Qt::white));
    }
    pnlLastINR->setPalette(palette);
    for (QLabel *l : {lblLastINR, lblINRval, lblINRdate})
        l->setPalette(palette);
    // The colour in words, for whoever cannot see it.
    lblINRval->setAccessibleDescription(standing == TInrStanding::NoInr ? QString()
                                        : inGoal                        ? QStringLiteral("in goal")
                                                                        : QStringLiteral("out of goal"));
}

void TPatientBanner::ShowIncompleteEntry() {
    lblIncomplete->show();
}

// Changes the caption alone; the value, date and colour stay.
void TPatientBanner::ShowInrIsOld(bool old) {
    lblLastINR->setText(old ? QStringLiteral("Old INR:") : QStringLiteral("Last INR:"));
}

// Reads the labels back, so it returns the address as last shown, with hidden lines included as
// the blank texts they hold.
TAddressLines TPatientBanner::ShownAddress() const {
    return {lblSadr1->text(), lblSadr2->text(), lblSadr3->text(), lblCSZ->text()};
}
