/*
 * Shows the discharge reasons with their inputs and collects what was entered for the note's
 * opening text. A tick runs through ReasonToggled, which unticks the other boxes, clears the
 * inputs that belong to them and reports whether signing is allowed. Typing runs through
 * InputChanged, which reports the same but only for the reason that is ticked. The widgets hold
 * all the state, so Reason and Inputs read them afresh at each call.
 */
#include "DischargePanel.h"

#include "FiledTextGuard.h"
#include "MemoLines.h"
#include "WorkstationFormats.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace {

const QString forSpecify = QStringLiteral("for (specify)");

} // namespace

TDischargePanel::TDischargePanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlDCTop"));
    lblDCSelect = new QLabel(
        QStringLiteral("Select the appropriate checkbox for this D/C note. (Must select one)"), this);
    lblDCSelect->setObjectName(QStringLiteral("lblDCSelect"));
    // Hands the widget back in its own type, so creating and naming it fit in one expression.
    auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    ckbPMove =
        named(new QCheckBox(QStringLiteral("Pt moved from service area; transferring management to:"), this),
              "ckbPMove");
    edtPMove = named(new QLineEdit(this), "edtPMove");
    GuardFiledText(edtPMove);
    edtPMove->setAccessibleName(QStringLiteral("Where anticoagulation management is transferred to"));
    ckbPViol = named(new QCheckBox(QStringLiteral("Pt violated Anticoagulation Treatment Agreement"), this),
                     "ckbPViol");
    ckbPtDC = named(new QCheckBox(QStringLiteral("D/C'd by"), this), "ckbPtDC");
    edtPDC = named(new QLineEdit(this), "edtPDC");
    GuardFiledText(edtPDC);
    edtPDC->setAccessibleName(QStringLiteral("Who discontinued anticoagulation"));
    lblDCOn = named(new QLabel(QStringLiteral("on"), this), "lblDCOn");
    dtpDC = named(new QDateEdit(this), "dtpDC");
    dtpDC->setCalendarPopup(true);
    dtpDC->setDisplayFormat(WorkstationFormats::shortDateFormat());
    dtpDC->setAccessibleName(QStringLiteral("Date anticoagulation was discontinued"));
    lblDCOn->setBuddy(dtpDC);
    lblDCFor = named(new QLabel(forSpecify, this), "lblDCFor");
    memDC = named(new QPlainTextEdit(this), "memDC");
    GuardFiledText(memDC);
    memDC->setAccessibleName(
        QStringLiteral("Enter text that will be appended to the body of the discharge note."));
    memDC->setTabChangesFocus(true);
    memDC->setFixedHeight(3 * memDC->fontMetrics().lineSpacing() + 12);
    lblDCFor->setBuddy(memDC);
    ckbOther = named(new QCheckBox(QStringLiteral("other (Click View/Edit to specify)"), this), "ckbOther");

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(lblDCSelect, 0, 0, 1, 2);
    grid->addWidget(ckbPMove, 1, 0);
    grid->addWidget(edtPMove, 1, 1);
    grid->addWidget(ckbPViol, 2, 0, 1, 2);
    auto *discontinued = new QHBoxLayout;
    discontinued->addWidget(ckbPtDC);
    discontinued->addWidget(edtPDC, 1);
    discontinued->addWidget(lblDCOn);
    discontinued->addWidget(dtpDC);
    discontinued->addWidget(lblDCFor);
    grid->addLayout(discontinued, 3, 0, 1, 2);
    grid->addWidget(memDC, 4, 0, 1, 2);
    grid->addWidget(ckbOther, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    for (QCheckBox *box : ReasonBoxes())
        connect(box, &QCheckBox::toggled, this, [this, box](bool checked) { ReasonToggled(box, checked); });
    connect(edtPMove, &QLineEdit::textChanged, this, [this] { InputChanged(ckbPMove); });
    connect(edtPDC, &QLineEdit::textChanged, this, [this] { InputChanged(ckbPtDC); });
    connect(memDC, &QPlainTextEdit::textChanged, this, [this] { InputChanged(ckbPtDC); });
    // No box is ticked yet, so no toggled signal will come to switch the inputs off; their
    // starting state is set by hand.
    edtPMove->setEnabled(false);
    ShowDiscontinuationInputs(false);
}

void TDischargePanel::Open(QDate today) {
    UncheckAll();
    dtpDC->setDate(today);
}

// Goes through the toggled signal: a box that was ticked runs ReasonToggled, which disables its
// inputs and withdraws signing, while a box already unticked emits nothing.
void TDischargePanel::UncheckAll() {
    for (QCheckBox *box : ReasonBoxes())
        box->setChecked(false);
}

// While a new tick is being handled two boxes can be ticked for a moment, and the first in this
// order would win. ReasonToggled therefore asks only after it has unticked the others.
EDischargeReason TDischargePanel::Reason() const {
    if (ckbPMove->isChecked())
        return EDischargeReason::Moved;
    if (ckbPViol->isChecked())
        return EDischargeReason::Violated;
    if (ckbPtDC->isChecked())
        return EDischargeReason::DischargedBy;
    if (ckbOther->isChecked())
        return EDischargeReason::Other;
    return EDischargeReason::None;
}

// Every field is filled whatever the reason is. The signing checks in this class pass an empty
// clinic name; a real one is needed only when the text is built.
TDischargeReasonInputs TDischargePanel::Inputs(const QString &ClinicName) const {
    TDischargeReasonInputs inputs;
    inputs.reason = Reason();
    inputs.ClinicName = ClinicName;
    inputs.destination = edtPMove->text();
    inputs.person = edtPDC->text();
    inputs.onDate = WorkstationFormats::shortDate(dtpDC->date());
    inputs.reasonLines = MemoLines(memDC->toPlainText());
    return inputs;
}

// Calls itself through the signal: with "moved" ticked, a tick on "violated" unticks "moved", and
// that inner call emits signingAllowed(false) and returns. The outer call then sends its own
// answer last, so that one stands.
void TDischargePanel::ReasonToggled(QCheckBox *box, bool checked) {
    if (box == ckbPMove)
        edtPMove->setEnabled(checked);
    if (box == ckbPtDC) {
        ShowDiscontinuationInputs(checked);
        if (!checked)
            emit discontinuationWithdrawn();
    }
    if (!checked) {
        emit signingAllowed(false);
        return;
    }
    // One reason only; the others' inputs go with their ticks.
    for (QCheckBox *other : ReasonBoxes()) {
        if (other == box)
            continue;
        other->setChecked(false);
    }
    // Cleared after the untick, so the textChanged this causes finds its owner unticked and
    // InputChanged stays silent.
    if (box != ckbPMove)
        edtPMove->clear();
    if (box != ckbPtDC) {
        edtPDC->clear();
        memDC->clear();
    }
    // "Other" gets no answer here, because its reason is written in the note editor and not in
    // this panel. A reason ticked before it has already sent false through its untick.
    if (box != ckbOther)
        emit signingAllowed(DischargeReasonAllowsSigning(Inputs(QString())));
}

void TDischargePanel::ShowDiscontinuationInputs(bool shown) {
    edtPDC->setEnabled(shown);
    dtpDC->setEnabled(shown);
    lblDCOn->setEnabled(shown);
    lblDCFor->setEnabled(shown);
    if (shown && !lblDCFor->text().endsWith(u':'))
        lblDCFor->setText(forSpecify + u':');
    if (!shown) {
        // Emptied without textChanged, so hiding the memo does not set off a signing check.
        const QSignalBlocker quiet(memDC);
        memDC->clear();
    }
    memDC->setVisible(shown);
    // While "D/C'd by" is ticked its memo takes the room and "other" cannot be picked until that
    // tick is gone.
    ckbOther->setVisible(!shown);
}

void TDischargePanel::InputChanged(QCheckBox *owner) {
    if (owner->isChecked())
        emit signingAllowed(DischargeReasonAllowsSigning(Inputs(QString())));
}
