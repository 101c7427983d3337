/*
 * Builds a form for an INR, an HCT, their date and the lab's contact details, and checks the input
 * before handing it on. Validators, an event filter and a textChanged handler hold back unfit text
 * while it is entered; OK then runs the remaining checks and emits outsideLabAccepted with both
 * numbers in the record's form. FOutsideLabEntered is set by that acceptance and cleared by a
 * cancel. Earlier entries fill the boxes through ShowLastVisit and RestoreTempSavedEntry.
 * AskHistorical opens a hidden question panel, whose answer comes back as pastInrChosen.
 */
#include "OutsideLabPage.h"

#include "Clock.h"
#include "FiledTextGuard.h"
#include "MessageBox.h"
#include "OutsideLabEntry.h"
#include "PageControls.h"
#include "WorkstationFormats.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {

// A lab value with at most so many decimals, whether typed, pasted or dropped: a value copied from
// a lab report with its unit or flag ("2.4 H") would otherwise be filed as the INR.
class TLabValueValidator : public QValidator {
public:
    TLabValueValidator(int decimals, QObject *parent) : QValidator(parent), FDecimals(decimals) {}
    // Invalid, unlike Intermediate, makes the line edit refuse the change at once and keep its
    // former text. A half-typed value must therefore pass IsLabValueText as well, or nobody could
    // type it character by character.
    State validate(QString &input, int &) const override {
        return IsLabValueText(input, FDecimals) ? Acceptable : Invalid;
    }

private:
    int FDecimals;
};

} // namespace

TOutsideLabPage::TOutsideLabPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsOLD"));
    auto *page = new QVBoxLayout(this);
    auto *old = new QFormLayout;
    edtOLDINR = edit("edtOLDINR", this);
    dtpOLD = datePicker("dtpOLD", this);
    edtOLDLoc = edit("edtOLDLoc", this);
    edtOLDPhone = edit("edtOLDPhone", this);
    edtOLDFax = edit("edtOLDFax", this);
    GuardFiledText(edtOLDLoc, TCaretRule::Refused);
    GuardFiledText(edtOLDPhone, TCaretRule::Refused);
    GuardFiledText(edtOLDFax, TCaretRule::Refused);
    edtOLDHCT = edit("edtOLDHCT", this);
    edtOLDINR->setMaxLength(6);
    edtOLDHCT->setMaxLength(6);
    // The limit also holds for text set from code: a location taken from an earlier entry is cut
    // to 30 characters.
    edtOLDLoc->setMaxLength(30);
    edtOLDINR->setAccessibleName(QStringLiteral("Outside INR"));
    dtpOLD->setAccessibleName(QStringLiteral("Outside INR date"));
    edtOLDLoc->setAccessibleName(QStringLiteral("Location of lab test"));
    edtOLDPhone->setAccessibleName(QStringLiteral("Lab phone"));
    edtOLDFax->setAccessibleName(QStringLiteral("Lab fax"));
    edtOLDHCT->setAccessibleName(QStringLiteral("Outside HCT"));
    // setValidator takes no ownership, so each validator is made a child of its box and goes with
    // it. The INR may have two decimals, the HCT one.
    edtOLDINR->setValidator(new TLabValueValidator(2, edtOLDINR));
    edtOLDHCT->setValidator(new TLabValueValidator(1, edtOLDHCT));
    // The filter sees key presses, not pasted or dropped text, which is why the location box has
    // the textChanged handler below as well.
    for (QLineEdit *e : {edtOLDLoc, edtOLDPhone, edtOLDFax})
        e->installEventFilter(this);
    // The setText here emits textChanged again; the nested call ends the matter once LocationText
    // gives back its input unchanged.
    connect(edtOLDLoc, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (const QString kept = LocationText(text); kept != text)
            edtOLDLoc->setText(kept);
    });
    old->addRow(QStringLiteral("INR:"), edtOLDINR);
    old->addRow(QStringLiteral("Date:"), dtpOLD);
    old->addRow(QStringLiteral("Location of lab test:"), edtOLDLoc);
    old->addRow(QStringLiteral("Lab Phone:"), edtOLDPhone);
    old->addRow(QStringLiteral("Lab Fax:"), edtOLDFax);
    old->addRow(QStringLiteral("HCT:"), edtOLDHCT);
    page->addLayout(old);

    btnOLDOK = named(new QPushButton(QStringLiteral("&OK"), this), "btnOLDOK");
    btnOLDCancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "btnOLDCancel");
    btnOLDOK->setAccessibleName(QStringLiteral("Accept the outside lab data"));
    btnOLDCancel->setAccessibleName(QStringLiteral("Cancel the outside lab data"));
    connect(btnOLDOK, &QPushButton::clicked, this, [this] { btnOLDOKClick(); });
    connect(btnOLDCancel, &QPushButton::clicked, this, [this] { btnOLDCancelClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnOLDOK);
    buttons->addWidget(btnOLDCancel);
    buttons->addStretch();
    page->addLayout(buttons);

    pnlHistorical = named(new QWidget(this), "pnlHistorical");
    auto *question = new QHBoxLayout(pnlHistorical);
    lblHistorical = label(QStringLiteral("Add as historical entry?"), "lblHistorical", pnlHistorical);
    btnHistYes = named(new QPushButton(QStringLiteral("&Yes"), pnlHistorical), "btnHistYes");
    btnHistNo = named(new QPushButton(QStringLiteral("&No"), pnlHistorical), "btnHistNo");
    btnHistYes->setAccessibleName(QStringLiteral("Yes, add as historical entry"));
    btnHistNo->setAccessibleName(QStringLiteral("No, not a historical entry"));
    connect(btnHistYes, &QPushButton::clicked, this, [this] { btnHistYesClick(); });
    connect(btnHistNo, &QPushButton::clicked, this, [this] { btnHistNoClick(); });
    question->addWidget(lblHistorical);
    question->addWidget(btnHistYes);
    question->addWidget(btnHistNo);
    question->addStretch();
    // Hidden explicitly, so the panel stays closed when the page itself is shown, and
    // HistoricalQuestionOpen reads this same state.
    pnlHistorical->hide();
    page->addWidget(pnlHistorical);
    page->addStretch();
}

// Returning true swallows the key before the box sees it; false lets the box handle it as usual.
// The cast to QLineEdit holds because the constructor installs this filter on line edits alone.
bool TOutsideLabPage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *box = static_cast<QLineEdit *>(watched);
    const QString typed = static_cast<QKeyEvent *>(event)->text();
    // Keys that type nothing (Tab, arrows) and control characters such as backspace pass.
    if (typed.isEmpty() || typed.at(0) < u' ')
        return false;
    // The location has its own set of characters; the phone and fax boxes share the other one.
    if (box == edtOLDLoc)
        return !IsLocationChar(typed.at(0));
    return !IsLabPhoneChar(typed.at(0));
}

// Replaces the date of today that datePicker put in as the starting value.
void TOutsideLabPage::SetEntryDate(QDate entryDate) {
    dtpOLD->setDate(entryDate);
}

// An empty phone or fax in the entry leaves the box as it is, so a number already shown is not
// wiped by a visit that recorded none.
void TOutsideLabPage::ShowLabContact(const TFlowEntry &entry) {
    if (!entry.labPhone().isEmpty())
        edtOLDPhone->setText(entry.labPhone());
    if (!entry.labFax().isEmpty())
        edtOLDFax->setText(entry.labFax());
}

// Without a lab on the last visit nothing on the page changes. Otherwise phone and fax are filled
// before the location is judged, so they are shown even where the result is false.
bool TOutsideLabPage::ShowLastVisit(const TFlowEntry &last) {
    if (!last.hasLab())
        return false;
    ShowLabContact(last);
    if (IsClinicLab(last.labLocation())) {
        edtOLDLoc->clear();
        return false;
    }
    edtOLDLoc->setText(last.labLocation());
    return true;
}

// The last entry decides what is restored and supplies location, phone and fax; the HCT, the INR
// and its date come from the saved one. The HCT is handled before the location check, so it comes
// back even when no outside lab is named.
void TOutsideLabPage::RestoreTempSavedEntry(const TFlowEntry &saved, const TFlowEntry &last) {
    if (!last.hct().isEmpty())
        edtOLDHCT->setText(RecordNumbers::toWorkstation(saved.hctValue()));
    const QString location = last.labLocation();
    // The leading :: is needed: inside the class the plain name finds the member, which takes no
    // argument and hides the free function.
    if (!::NamesOutsideLab(location))
        return;
    edtOLDLoc->setText(location);
    ShowLabContact(last);
    if (!last.inr().isEmpty()) {
        edtOLDINR->setText(RecordNumbers::toWorkstation(saved.inr()));
        // A saved date that cannot be parsed leaves the picker's date standing.
        if (const auto date = WorkstationFormats::parseShortDate(saved.inrDate()))
            dtpOLD->setDate(*date);
    }
}

bool TOutsideLabPage::NamesOutsideLab() const {
    return ::NamesOutsideLab(edtOLDLoc->text());
}

// Returns at once without waiting for an answer; the Yes and No handlers report it later through
// pastInrChosen.
void TOutsideLabPage::AskHistorical() {
    pnlHistorical->show();
    btnHistYes->setFocus();
}

// Tests isHidden and not isVisible, which would also be false while the page around the panel is
// off screen.
bool TOutsideLabPage::HistoricalQuestionOpen() const {
    return !pnlHistorical->isHidden();
}

// The checks run in a fixed order: location, some value, plausible INR, date. The first that fails
// puts the focus on its box and returns, with nothing emitted and FOutsideLabEntered unchanged.
void TOutsideLabPage::btnOLDOKClick() {
    if (edtOLDLoc->text().isEmpty()) {
        ShowMessageBox(QStringLiteral("A lab draw location MUST be entered."),
                       QStringLiteral("Location Required"), MessageFlags::Ok);
        edtOLDLoc->setFocus();
        return;
    }
    // One value is enough: an HCT of 41 with an empty INR gets past this check.
    if (edtOLDINR->text().isEmpty() && edtOLDHCT->text().isEmpty()) {
        ShowMessageBox(QStringLiteral("Please enter an outside lab value or cancel."),
                       QStringLiteral("Lab Value Needed"), MessageFlags::Ok);
        edtOLDINR->setFocus();
        return;
    }
    if (!InrLooksRight())
        return;
    // Today itself is accepted: if today is 5 May, a result of 5 May passes and one of 6 May is
    // stopped.
    if (dtpOLD->date() > Clock::today()) {
        ShowMessageBox(QStringLiteral("Future dates are not acceptable"),
                       QStringLiteral("Future Date Entered"), MessageFlags::Ok);
        dtpOLD->setFocus();
        return;
    }
    // Set before the signal, so that a slot called directly by it already gets true from
    // OutsideLabEntered.
    FOutsideLabEntered = true;
    emit outsideLabAccepted(dtpOLD->date(), Inr(), Hct());
}

// An accepted INR replaces the day's lab INR in the banner and is filed: a slip of the keyboard
// must not get that far unnoticed.
bool TOutsideLabPage::InrLooksRight() {
    const QString typed = edtOLDINR->text();
    switch (InrPlausibility(typed)) {
    case TInrPlausibility::Plausible:
        return true;
    // A refused value has no way past the message, whereas an unusual one below goes through if
    // the user confirms it.
    case TInrPlausibility::Refused:
        ShowMessageBox(QStringLiteral("An INR of ") + typed +
                           QStringLiteral(" is not a result.\r\nPlease enter the INR the lab reported."),
                       QStringLiteral("Invalid INR"), MessageFlags::IconWarning);
        break;
    case TInrPlausibility::Unusual:
        // The second button, No, is the default, so pressing Enter out of habit does not confirm
        // the value.
        if (ShowMessageBox(UnusualInrQuestion(typed), QStringLiteral("Unusual INR"),
                           MessageFlags::YesNo | MessageFlags::IconQuestion | MessageFlags::DefaultSecond) ==
            MessageButton::Yes)
            return true;
        break;
    }
    edtOLDINR->setFocus();
    return false;
}

// The reverse of the toWorkstation step in RestoreTempSavedEntry, so a restored value leaves the
// page in the record's form again.
QString TOutsideLabPage::Inr() const {
    return RecordNumbers::fromWorkstation(edtOLDINR->text());
}

QString TOutsideLabPage::Hct() const {
    return RecordNumbers::fromWorkstation(edtOLDHCT->text());
}

void TOutsideLabPage::btnOLDCancelClick() {
    // Before a value is accepted the boxes are emptied without asking. Afterwards an answer of No
    // leaves the boxes and the flag untouched and emits nothing.
    if (FOutsideLabEntered &&
        ShowMessageBox(QStringLiteral("Cancel outside INR data?"), QStringLiteral("Update Cancelled"),
                       MessageFlags::YesNo) == MessageButton::No)
        return;
    // The HCT goes too: left alone it would be filed with no lab to say where it was drawn.
    for (QLineEdit *e : {edtOLDINR, edtOLDLoc, edtOLDPhone, edtOLDFax, edtOLDHCT})
        e->clear();
    // Nothing accepted is left: the visit files the clinic's own lab again.
    FOutsideLabEntered = false;
    emit outsideLabCancelled();
}

void TOutsideLabPage::btnHistYesClick() {
    const int answer = ShowMessageBox(
        QStringLiteral("Flow sheet data will be for a past INR. All information will refer to that "
                       "past INR.\r\n\r\nBe sure to COMPLETE (not temp save) the entry before "
                       "exiting.\r\nNo GVX data will be sent."),
        QStringLiteral("Past INR"), MessageFlags::OkCancel | MessageFlags::IconInformation);
    // Closed for either answer and before the signal, so a slot that asks finds the question no
    // longer open.
    pnlHistorical->hide();
    if (answer == MessageButton::Ok) {
        emit pastInrChosen(true);
        return;
    }
    // Turning the notice down empties the INR but leaves the HCT, the lab's details and
    // FOutsideLabEntered as they were.
    dtpOLD->setFocus();
    edtOLDINR->clear();
    emit pastInrChosen(false);
}

void TOutsideLabPage::btnHistNoClick() {
    // The cancel comes first, so where it goes through, outsideLabCancelled is emitted ahead of
    // pastInrChosen.
    btnOLDCancelClick();
    pnlHistorical->hide();
    emit pastInrChosen(false);
}

QDate TOutsideLabPage::LabDate() const {
    return dtpOLD->date();
}

QString TOutsideLabPage::LabLocation() const {
    return edtOLDLoc->text();
}

QString TOutsideLabPage::LabPhone() const {
    return edtOLDPhone->text();
}

QString TOutsideLabPage::LabFax() const {
    return edtOLDFax->text();
}

// Leaves the INR and FOutsideLabEntered alone, so an accepted INR still counts.
void TOutsideLabPage::DiscardHct() {
    edtOLDHCT->clear();
}
