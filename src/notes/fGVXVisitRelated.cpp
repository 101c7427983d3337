/*
 * Shows one Yes and one No check box per question as a plain view of the state in FBoxes. Clicks,
 * stored answers and new conditions all take the same path: a free rule function changes FBoxes,
 * then ShowBoxes copies the result to the widgets. FConditions is kept from InitAllow because the
 * later rule calls need it, so InitAllow has to run before InitRelated when the conditions change.
 */
#include "fGVXVisitRelated.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace {

struct TQuestionRow {
    TServiceQuestion question;
    const char *name;    // the boxes are cb<name>Yes and cb<name>No
    const char *subject; // as the No box shows it
};

// In the order they appear on screen: combat right under service connection, since both are
// asked of most veterans.
const TQuestionRow Rows[] = {
    {TServiceQuestion::SC, "SC", "Service Connected Condition"},
    {TServiceQuestion::CV, "CV", "Combat Vet (Combat Related)"},
    {TServiceQuestion::AO, "AO", "Agent Orange Exposure"},
    {TServiceQuestion::IR, "IR", "Ionizing Radiation Exposure"},
    {TServiceQuestion::EC, "EC", "Southwest Asia Conditions"},
    {TServiceQuestion::SHAD, "SHAD", "Shipboard Hazard and Defense"},
    {TServiceQuestion::MST, "MST", "MST"},
    {TServiceQuestion::HNC, "HNC", "Head and/or Neck Cancer"},
};

} // namespace

TfraVisitRelated::TfraVisitRelated(QWidget *parent) : QGroupBox(QStringLiteral("Visit Related To"), parent) {
    setObjectName(QStringLiteral("fraVisitRelated"));
    auto *grid = new QGridLayout(this);
    auto *yes = new QLabel(QStringLiteral("Yes"), this);
    auto *no = new QLabel(QStringLiteral("No"), this);
    yes->setObjectName(QStringLiteral("lblYes"));
    no->setObjectName(QStringLiteral("lblNo"));
    grid->addWidget(yes, 0, 0, Qt::AlignHCenter);
    grid->addWidget(no, 0, 1);
    int row = 1;
    for (const TQuestionRow &question : Rows) {
        const QString subject = QString::fromLatin1(question.subject);
        const QString name = QString::fromLatin1(question.name);
        // The Yes box stands in the Yes column without a caption; a screen reader still names it.
        auto *yesBox = new QCheckBox(this);
        yesBox->setObjectName(QStringLiteral("cb") + name + QStringLiteral("Yes"));
        yesBox->setAccessibleName(subject + QStringLiteral(" Yes"));
        auto *noBox = new QCheckBox(subject, this);
        noBox->setObjectName(QStringLiteral("cb") + name + QStringLiteral("No"));
        noBox->setAccessibleName(subject + QStringLiteral(" No"));
        // The arrays are indexed by the question's enum value, not by its row, so the table can be
        // reordered on screen freely. A question without a row would leave a null pointer here,
        // which ShowBoxes would dereference.
        FYes[std::size_t(question.question)] = yesBox;
        FNo[std::size_t(question.question)] = noBox;
        // clicked comes from the user's action and not from setChecked, so ShowBoxes can set the
        // boxes without running the rules again.
        connect(yesBox, &QCheckBox::clicked, this,
                [this, q = question.question](bool checked) { BoxClicked(q, true, checked); });
        connect(noBox, &QCheckBox::clicked, this,
                [this, q = question.question](bool checked) { BoxClicked(q, false, checked); });
        grid->addWidget(yesBox, row, 0, Qt::AlignHCenter);
        grid->addWidget(noBox, row, 1);
        ++row;
    }
    // After the eight questions row is 9; that empty row takes the spare height and keeps the
    // boxes packed at the top.
    grid->setRowStretch(row, 1);
    InitAllow(FConditions);
}

void TfraVisitRelated::InitAllow(const TSCConditions &SCCond) {
    FConditions = SCCond;
    // The leading :: selects the free function; the bare name would find this member instead.
    FBoxes = ::InitAllow(SCCond);
    ShowBoxes();
}

void TfraVisitRelated::InitRelated(const TGVXData &GVXData) {
    ::InitRelated(FBoxes, FConditions, GVXData);
    ShowBoxes();
}

void TfraVisitRelated::GetRelated(TGVXData &GVXData) const {
    ::GetRelated(FBoxes, GVXData);
}

// Qt has already toggled the clicked box, but the rules have the last word: ShowBoxes overwrites
// both boxes of every pair from FBoxes.
void TfraVisitRelated::BoxClicked(TServiceQuestion question, bool yesBox, bool checked) {
    ClickBox(FBoxes, FConditions, question, yesBox, checked);
    ShowBoxes();
}

void TfraVisitRelated::ShowBoxes() {
    for (TServiceQuestion question : ServiceQuestions) {
        const TAnswerPair &pair = FBoxes[question];
        for (QCheckBox *box : {YesBox(question), NoBox(question)})
            box->setEnabled(pair.enabled);
        YesBox(question)->setChecked(pair.yes);
        NoBox(question)->setChecked(pair.no);
    }
}
