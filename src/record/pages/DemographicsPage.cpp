/*
 * Lays out a patient's figures in a column beside the INR chart and turns the values handed to it
 * into label text. Callers push results in through the Show methods, and the page asks for work
 * through its signals. Two states are kept only in widget text: the title of gbxPGoal tells stable
 * visits from all, and the caption of btnRemind tells whether a reminder is set. The new patient
 * instructions share the chart's grid cell, so entering and closing them swaps the two.
 */
#include "DemographicsPage.h"

#include "PageControls.h"
#include "ScreenReader.h"
#include "WorkstationFormats.h"

#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDemographicsPage::TDemographicsPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsDem"));
    auto *grid = new QGridLayout(this);

    // Must match the stable title in btnSwitchClick letter for letter, or the first click would
    // ask for the stable figure again instead of the one for all visits.
    gbxPGoal = box(QStringLiteral("Percent in Goal (stable):"), "gbxPGoal", this);
    gbxPGoal->setToolTip(
        QStringLiteral("The stable figure leaves out visits in which the patient was considered complex."));
    auto *pgoal = new QVBoxLayout(gbxPGoal);
    lblPGoalCount = label(QString(), "lblPGoalCount", gbxPGoal);
    lblPGoal = label(QString(), "lblPGoal", gbxPGoal);
    btnSwitch = named(new QPushButton(QStringLiteral("&Switch"), gbxPGoal), "btnSwitch");
    btnSwitch->setAccessibleName(QStringLiteral("Switch percent in goal between stable and all visits"));
    pgoal->addWidget(lblPGoalCount);
    pgoal->addWidget(lblPGoal);
    pgoal->addWidget(btnSwitch, 0, Qt::AlignLeft);

    gbxTTR = box(QStringLiteral("TTR (Rosendaal):"), "gbxTTR", this);
    gbxTTR->setToolTip(QStringLiteral(
        "Time in therapeutic range: the share of days in the goal over the last 12 months, the INR taken to "
        "move in a straight line between two values (laboratory and outside). Unlike percent in goal, which "
        "counts INR values, it weighs each value by the days it stands for; gaps of more than 56 days are "
        "not counted."));
    auto *ttr = new QVBoxLayout(gbxTTR);
    lblTTR = label(QString(), "lblTTR", gbxTTR);
    lblTTRPeriod = label(QString(), "lblTTRPeriod", gbxTTR);
    lblTTRPeriod->setWordWrap(true);
    ttr->addWidget(lblTTR);
    ttr->addWidget(lblTTRPeriod);

    gbxShowRate = box(QStringLiteral("Show Rate"), "gbxShowRate", this);
    auto *show = new QVBoxLayout(gbxShowRate);
    lblShowCount = label(QString(), "lblShowCount", gbxShowRate);
    lblShowRate = label(QString(), "lblShowRate", gbxShowRate);
    show->addWidget(lblShowCount);
    show->addWidget(lblShowRate);

    gbxHCT = box(QStringLiteral("Last HCT"), "gbxHCT", this);
    auto *hct = new QVBoxLayout(gbxHCT);
    lblHCT = label(QString(), "lblHCT", gbxHCT);
    lblHCTdate = label(QString(), "lblHCTdate", gbxHCT);
    hct->addWidget(lblHCT);
    hct->addWidget(lblHCTdate);

    // OffersNewReminder compares this caption, ampersand included, so a change of wording has to
    // be made there and in ShowReminderCleared too.
    btnRemind = named(new QPushButton(QStringLiteral("Set &Reminder"), this), "btnRemind");
    connect(btnRemind, &QPushButton::clicked, this, &TDemographicsPage::reminderWanted);

    auto *figures = new QVBoxLayout;
    // The casts give the braced list one common element type, which the loop needs to deduce it.
    for (QWidget *w : {static_cast<QWidget *>(gbxPGoal), static_cast<QWidget *>(gbxTTR),
                       static_cast<QWidget *>(gbxShowRate), static_cast<QWidget *>(gbxHCT),
                       static_cast<QWidget *>(btnRemind)})
        figures->addWidget(w);
    figures->addStretch();
    grid->addLayout(figures, 0, 0);

    // CreateChart runs before chrtINREnter is assigned, so it may touch the view only in handlers
    // that run later. PlaceChartMarks, which one of them calls, checks FChartShown before it looks
    // at the view.
    chrtINREnter = named(new QChartView(CreateChart(), this), "chrtINREnter");
    chrtINREnter->setMinimumSize(420, 260);
    chrtINREnter->setRenderHint(QPainter::Antialiasing);
    // Takes focus by Tab as well as by click; eventFilter speaks the chart's contents when focus
    // arrives and a screen reader is running.
    chrtINREnter->setFocusPolicy(Qt::StrongFocus);
    // Before anything asks for its accessible interface, which is made once.
    exposeAsChart(chrtINREnter);
    chrtINREnter->setAccessibleName(QStringLiteral("INR chart"));
    // The filter sees the view's show, hide, resize and focus events, which decide when the marks
    // and the date axis are placed.
    chrtINREnter->installEventFilter(this);
    grid->addWidget(chrtINREnter, 0, 1);

    pnlNewPt = box(QStringLiteral("New Patient Entry Instructions"), "pnlNewPt", this);
    auto *instructions = new QVBoxLayout(pnlNewPt);
    auto *text =
        new QLabel(QStringLiteral("This patient is new to the anticoagulation clinic.\n\n"
                                  "Fill in the fields marked with * on the Pt Preferences page, "
                                  "enter the first flow sheet entry on the Enter Information page, "
                                  "choose the next INR draw on the Exit page and complete the visit."),
                   pnlNewPt);
    text->setWordWrap(true);
    btnNewPtClose = named(new QPushButton(QStringLiteral("X"), pnlNewPt), "btnNewPtClose");
    btnNewPtClose->setFixedWidth(28);
    btnNewPtClose->setAccessibleName(QStringLiteral("Close the new patient instructions"));
    instructions->addWidget(btnNewPtClose, 0, Qt::AlignRight);
    instructions->addWidget(text);
    instructions->addStretch();
    pnlNewPt->hide();
    // Same cell as the chart: PatientFigures must include the chart, or both would be drawn over
    // each other in new patient mode.
    grid->addWidget(pnlNewPt, 0, 1);
    grid->setColumnStretch(1, 1);
    connect(btnNewPtClose, &QPushButton::clicked, this, &TDemographicsPage::btnNewPtCloseClick);
    connect(btnSwitch, &QPushButton::clicked, this, &TDemographicsPage::btnSwitchClick);
}

// Receives presses on the page itself and those its child widgets let through; a button that takes
// its own click does not cause workedIn.
void TDemographicsPage::mousePressEvent(QMouseEvent *event) {
    emit workedIn();
    QWidget::mousePressEvent(event);
}

// The value is stored in the label in workstation form, and ShownHct reads it back in that form.
// Whether it is a hemoglobin shows only in the box title, which ShownHct does not return.
void TDemographicsPage::ShowLastHct(const TLastHct &hct) {
    lblHCT->setText(RecordNumbers::toWorkstation(hct.value));
    lblHCTdate->setText(hct.date);
    gbxHCT->setTitle(hct.isHemoglobin ? QStringLiteral("Last Hgb") : QStringLiteral("Last HCT"));
}

void TDemographicsPage::ShowPercentInGoal(const TRateFigure &percentInGoal) {
    lblPGoal->setText(percentInGoal.percent + u'%');
    lblPGoalCount->setText(QStringLiteral("of ") + percentInGoal.count + QStringLiteral(" INR values:"));
}

// The title is the switch's state. From "(stable)" toStable is false, so the title becomes "(ALL)"
// and false is emitted; the next click reverses both.
void TDemographicsPage::btnSwitchClick() {
    const QString stable = QStringLiteral("Percent in Goal (stable):");
    const bool toStable = gbxPGoal->title() != stable;
    gbxPGoal->setTitle(toStable ? stable : QStringLiteral("Percent in Goal (ALL):"));
    emit percentInGoalWanted(toStable);
    // Spoken after the signal, so that a directly connected slot calling ShowPercentInGoal has
    // already put the new figure in the labels read here.
    if (ScreenReader::isRunning())
        ScreenReader::speak(gbxPGoal->title() + u' ' + lblPGoalCount->text() + u' ' + lblPGoal->text());
}

void TDemographicsPage::ShowTimeInRange(const QString &goal, const std::optional<TTimeInRange> &ttr) {
    // A figure counted against another goal than the one in force would mislead, so it says which.
    if (goal.isEmpty()) {
        // Both this case and the one without a figure clear the period, or the dates of an earlier
        // result would stand beside a message that has none.
        lblTTR->setText(QStringLiteral("no valid INR goal"));
        lblTTRPeriod->clear();
        return;
    }
    const QString counted = QStringLiteral(" (goal ") + RecordNumbers::toWorkstation(goal) + u')';
    if (!ttr) {
        lblTTR->setText(QStringLiteral("not enough INR values") + counted);
        lblTTRPeriod->clear();
        return;
    }
    // Rounded to a whole percent: 64.6 shows as 65%, followed by the goal it was counted against.
    lblTTR->setText(QString::number(ttr->percent, 'f', 0) + u'%' + counted);
    lblTTRPeriod->setText(
        WorkstationFormats::shortDate(ttr->from) + QStringLiteral(" to ") +
        WorkstationFormats::shortDate(ttr->to) + QStringLiteral(", ") + QString::number(ttr->daysCounted) +
        (ttr->daysCounted == 1 ? QStringLiteral(" day counted") : QStringLiteral(" days counted")));
}

void TDemographicsPage::ShowFigures(const TRateFigure &percentInGoal, const TRateFigure &showRate) {
    ShowPercentInGoal(percentInGoal);
    // An empty percent means there is no rate to show: the label says "None" and the count is
    // cleared, so no count from an earlier call remains.
    if (!showRate.percent.isEmpty()) {
        lblShowRate->setText(showRate.percent + u'%');
        lblShowCount->setText(QStringLiteral("of ") + showRate.count + QStringLiteral(" visits:"));
    } else {
        lblShowRate->setText(QStringLiteral("None"));
        lblShowCount->clear();
    }
}

// Only the figure is disabled. Its text stays readable, and the count and the Switch button stay
// as they were.
void TDemographicsPage::GreyPercentInGoal() {
    lblPGoal->setEnabled(false);
}

void TDemographicsPage::ShowReminderSet() {
    btnRemind->setText(QStringLiteral("View &Reminder"));
}

// EnterNewPatientMode hides exactly this list and btnNewPtCloseClick shows it again, so a widget
// added here is covered by both.
QList<QWidget *> TDemographicsPage::PatientFigures() const {
    return {chrtINREnter, gbxHCT, gbxPGoal, gbxTTR, gbxShowRate, btnRemind};
}

void TDemographicsPage::EnterNewPatientMode() {
    pnlNewPt->show();
    for (QWidget *w : PatientFigures())
        w->hide();
}

void TDemographicsPage::btnNewPtCloseClick() {
    pnlNewPt->hide();
    for (QWidget *w : PatientFigures())
        w->show();
    // The close button that was just clicked is now hidden with its panel, so focus is given to
    // the chart, which has to be shown first to take it.
    chrtINREnter->setFocus();
}

// True until ShowReminderSet changes the caption to "View", and true again after
// ShowReminderCleared.
bool TDemographicsPage::OffersNewReminder() const {
    return btnRemind->text() == QLatin1String("Set &Reminder");
}

void TDemographicsPage::ShowReminderCleared() {
    btnRemind->setText(QStringLiteral("Set &Reminder"));
}

QPair<QString, QString> TDemographicsPage::ShownHct() const {
    return {lblHCT->text(), lblHCTdate->text()};
}
