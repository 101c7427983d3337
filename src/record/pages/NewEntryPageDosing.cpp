// The dosing box of the new entry: the day boxes' keys and change rule, the recomputation between
// tablets and milligrams, the dose warnings, changing the schedule and the pill strength.
#include "NewEntryPage.h"

#include "DoseAdviceBox.h"
#include "MessageBox.h"
#include "PageControls.h"
#include "QXCtrls.h"
#include "ScreenReader.h"
#include "WorkstationFormats.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// These two captions are also the record of the mode: DosingBeingChanged compares the button's
// text with acceptCaption. Setting the button to some other text would make the page believe it is
// locked.
const QString changeCaption = QStringLiteral("Change &daily dosing");
const QString acceptCaption = QStringLiteral("&OK");
const QString reconsider = QStringLiteral("You may wish to reconsider.");

// Backspace, digits and one decimal separator; keys that type nothing (Tab, arrows, shortcuts)
// pass, so the box stays usable from the keyboard.
bool AcceptsDayBoxKey(const QLineEdit *box, const QKeyEvent *key) {
    // The first character decides. Control characters such as Backspace sort below the space and
    // pass; letters, signs and spaces are refused. Only typed keys are judged here, and text that
    // is pasted or set by code meets DayBoxChangeRule instead.
    const QString typed = key->text();
    if (typed.isEmpty() || typed.at(0) < u' ' || typed.at(0).isDigit())
        return true;
    if (typed.at(0) != WorkstationFormats::decimalSeparator())
        return false;
    // Selected text is about to be replaced, so it does not count. With a point as separator, a
    // second point in "2.5" is refused, but if ".5" is selected only "2" is kept and the point is
    // accepted.
    QString kept = box->text();
    if (box->hasSelectedText())
        kept.remove(box->selectionStart(), box->selectedText().size());
    return !kept.contains(WorkstationFormats::decimalSeparator());
}

// A box is left when the focus moves on inside the window, not when a message box or a popup
// takes it for a moment.
bool LeftByUser(const QEvent *event) {
    // The cast holds only for focus events, so callers check the event type first. Without this
    // test the page's own dose warning would count as leaving the box, re-arm itself and could
    // come up again for the same text.
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

TWeekDoses DayValues(QLineEdit *const (&boxes)[7]) {
    TWeekDoses values{};
    for (int d = 0; d < 7; ++d)
        values[size_t(d)] = DayValue(boxes[d]->text());
    return values;
}

} // namespace

bool TNewEntryPage::IsTabletsBox(QObject *box) const {
    return std::find(std::begin(edtCT), std::end(edtCT), box) != std::end(edtCT);
}

bool TNewEntryPage::IsMilligramsBox(QObject *box) const {
    return std::find(std::begin(edtCM), std::end(edtCM), box) != std::end(edtCM);
}

// The result is used directly as an index into FDosageWarn, so callers there must already know
// that they hold a day box; -1 would be far out of range after the cast to size_t.
int TNewEntryPage::DayOfBox(QObject *box) const {
    for (int d = 0; d < 7; ++d)
        if (edtCT[d] == box || edtCM[d] == box)
            return d;
    return -1;
}

// Returning true swallows the event before the box sees it, which happens here only for refused
// keys. Focus changes are noted and passed on, so the edits still do their own work on losing the
// focus.
bool TNewEntryPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == cboPS->EditBox()) {
        if (event->type() == QEvent::FocusOut && LeftByUser(event))
            cboPSExit();
        return false;
    }
    const bool tablets = IsTabletsBox(watched);
    if (!tablets && !IsMilligramsBox(watched))
        return QWidget::eventFilter(watched, event);
    auto *box = static_cast<QLineEdit *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        return !AcceptsDayBoxKey(box, static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        // By the release of a key its character is already in the box, so the other row is worked
        // out from the new text. Doing this on textChanged instead would let the two rows set each
        // other off, since each recomputation writes the other row.
        tablets ? RecomputeFromTablets() : RecomputeFromMilligrams();
        break;
    case QEvent::FocusOut:
        if (LeftByUser(event)) {
            // One flag serves the whole tablets row, so leaving a tablets box allows the
            // partial-tablet warning again for whichever day is typed next.
            if (tablets)
                FTabCutWarn = false;
            // Either box of a day sets its milligrams, so leaving either re-arms that day.
            FDosageWarn[size_t(DayOfBox(box))] = false;
        }
        break;
    default:
        break;
    }
    return false;
}

// Runs for typed text and for text set by code. It first brings the text into the form
// DayBoxChangeRule allows, then warns. The rule has to return its own result unchanged, or the
// nested call would not come to rest.
void TNewEntryPage::DayBoxChanged(QLineEdit *box) {
    const TDayBoxText rule = DayBoxChangeRule(box->text());
    if (rule.text != box->text()) {
        // The box's own change signal runs this again on the shortened text.
        box->setText(rule.text);
        if (rule.selectAll)
            box->selectAll();
        return;
    }
    // A changed box leaves the caret at the end of its text, unless the rule wants the contents
    // selected, so that the next key replaces them.
    if (!rule.selectAll)
        box->setCursorPosition(int(box->text().size()));
    if (!FWarningsOn)
        return;
    // The tablets warning needs the focus, so fractions worked out from milligrams raise none. The
    // milligrams warning does not need it: with 5 mg tablets, typing 2 tablets puts 10 into the
    // milligrams box, and that result is checked as if it had been typed.
    if (IsTabletsBox(box) && box->hasFocus() && !FTabCutWarn && IsPartialTablet(box->text()))
        WarnPartialTablet(box);
    else if (IsMilligramsBox(box) && !FDosageWarn[size_t(DayOfBox(box))] &&
             IsExcessiveDose(DayValue(box->text())))
        WarnExcessiveDose(box);
}

// The flag goes up before the message is shown, so changes made while it is open cannot raise a
// second one. The entry is left as it is; the user is only prompted to change it.
void TNewEntryPage::WarnPartialTablet(QLineEdit *box) {
    FTabCutWarn = true;
    ShowMessageBox(QStringLiteral("Fractions of tablets other than one half are not reliable.\r\n") +
                       reconsider,
                   QStringLiteral("Unreliable Partial Tablet"), MessageFlags::IconWarning);
    // Selects what follows the separator, ready to be overtyped: in "1.25" the separator is at 1,
    // so two characters from position 2 are selected. Without a separator the index is -1, and the
    // same sum selects the whole text.
    const qsizetype point = box->text().indexOf(WorkstationFormats::decimalSeparator());
    box->setSelection(int(point + 1), int(box->text().size() - point - 1));
}

// This message only informs and the dose stays in the box. The question that can hold up a
// schedule comes later, when "&OK" calls ConfirmExcessiveSchedule.
void TNewEntryPage::WarnExcessiveDose(QLineEdit *box) {
    FDosageWarn[size_t(DayOfBox(box))] = true;
    ShowMessageBox(QStringLiteral("Dosage excedes daily maximum of ") + FloatText(float(MaxDailyDose)) +
                       QStringLiteral(" mg.\r\n") + reconsider,
                   QStringLiteral("Excessive Dosage Entered"), MessageFlags::Ok);
    box->selectAll();
}

// Treats the tablets as given and overwrites the milligrams. The day values are read before the
// first box is written, and the total is summed from the computed numbers rather than from the
// displayed text, so the formatting of a day does not enter into it. Setting the total also
// updates the summary's weekly dose label.
void TNewEntryPage::RecomputeFromTablets() {
    const TWeekDoses tablets = DayValues(edtCT);
    edtTotT->setText(TotalText(WeekSum(tablets)));
    TWeekDoses milligrams{};
    for (int d = 0; d < 7; ++d) {
        milligrams[size_t(d)] = MilligramsOf(tablets[size_t(d)], FPillStrength);
        edtCM[d]->setText(FloatText(milligrams[size_t(d)]));
    }
    edtTotM->setText(TotalText(WeekSum(milligrams)));
}

// The mirror of RecomputeFromTablets, with the milligrams as given. Choosing between the two
// decides which row survives a change of strength.
void TNewEntryPage::RecomputeFromMilligrams() {
    const TWeekDoses milligrams = DayValues(edtCM);
    edtTotM->setText(TotalText(WeekSum(milligrams)));
    TWeekDoses tablets{};
    for (int d = 0; d < 7; ++d) {
        tablets[size_t(d)] = TabletsOf(milligrams[size_t(d)], FPillStrength);
        edtCT[d]->setText(FloatText(tablets[size_t(d)]));
    }
    edtTotT->setText(TotalText(WeekSum(tablets)));
}

// Keeps the seed for a later cancel. A suggested schedule is defined by its tablets, so the
// milligrams follow from them; a dose in force is defined by its milligrams, and the tablets
// follow from the strength. FPillStrength must be set before either recomputation.
void TNewEntryPage::ShowDosing(const TDosingSeed &seed) {
    FSeed = seed;
    FPillStrength = seed.pillStrength;
    FSavedPillStrength = seed.savedPillStrength;
    if (seed.suggested()) {
        ShowSuggestedSchedule();
        return;
    }
    for (int d = 0; d < 7; ++d)
        edtCM[d]->setText(seed.milligrams.value(d));
    edtTotM->setText(FloatText(WeekSum(DayValues(edtCM))));
    ShowPillStrength();
    RecomputeFromMilligrams();
    gbxDosing->setTitle(QStringLiteral("Current Daily Dosing"));
    // Taken last and read back from the boxes, so it holds what was displayed after the change
    // rule, converted to the record's number form.
    FMilligramsInForce = DosingTexts().dayMilligrams;
}

void TNewEntryPage::ShowSuggestedSchedule() {
    FMilligramsInForce.clear();
    for (QLineEdit *tablets : edtCT)
        tablets->setText(SuggestedDayTablets);
    ShowPillStrength();
    RecomputeFromTablets();
    gbxDosing->setTitle(QStringLiteral("Suggested Daily Dosing"));
}

// A strength in the list is chosen by its index; one outside it, for which the index is negative,
// is written as text so that the box still shows the strength in use. FPillStrength itself is not
// changed.
void TNewEntryPage::ShowPillStrength() {
    const int entry = PillStrengthIndex(FPillStrength);
    if (entry >= 0)
        cboPS->setItemIndex(entry);
    else
        cboPS->setText(FloatText(FPillStrength));
}

// Switches the box between locked and being changed. The strength is enabled exactly when the days
// are not, so it cannot be altered halfway through typing a schedule, and the caption set at the
// end is what DosingBeingChanged reads.
void TNewEntryPage::SetDayBoxesEnabled(bool enabled) {
    for (int d = 0; d < 7; ++d) {
        edtCT[d]->setEnabled(enabled);
        edtCM[d]->setEnabled(enabled);
    }
    // The totals are worked out, never typed; a screen reader user tabs to them to hear them.
    const bool totals = enabled && ScreenReader::isRunning();
    edtTotT->setEnabled(totals);
    edtTotM->setEnabled(totals);
    cboPS->setEnabled(!enabled);
    btnCanDose->setVisible(enabled);
    btnDD->setText(enabled ? acceptCaption : changeCaption);
}

TNewEntryPage::TDosingTexts TNewEntryPage::DosingTexts() const {
    TDosingTexts texts;
    // The strength is reported twice because the two can differ: the first is the number behind
    // the calculations, the second whatever the box reads, perhaps chosen but not yet taken over.
    texts.strengthInForce = RecordNumbers::fromWorkstation(FloatText(FPillStrength));
    texts.strengthShown = RecordNumbers::fromWorkstation(cboPS->Text());
    for (int d = 0; d < 7; ++d) {
        texts.dayTablets << RecordNumbers::fromWorkstation(edtCT[d]->text());
        texts.dayMilligrams << RecordNumbers::fromWorkstation(edtCM[d]->text());
    }
    texts.tabletTotal = RecordNumbers::fromWorkstation(edtTotT->text());
    texts.milligramTotal = RecordNumbers::fromWorkstation(edtTotM->text());
    return texts;
}

bool TNewEntryPage::DosingBeingChanged() const {
    return btnDD->text() == acceptCaption;
}

// One button serves both steps. The first press unlocks the days, the next accepts them, and a
// schedule turned down in ConfirmExcessiveSchedule stays open. Accepting changes no values,
// because the boxes themselves hold the schedule.
void TNewEntryPage::btnDDClick() {
    if (DosingBeingChanged()) {
        if (ConfirmExcessiveSchedule())
            SetDayBoxesEnabled(false);
        return;
    }
    SetDayBoxesEnabled(true);
    // Follows the unlocking, because a disabled box cannot take the focus.
    edtCT[0]->setFocus();
    gbxDosing->setTitle(QStringLiteral("New Daily Dosing"));
}

bool TNewEntryPage::ConfirmExcessiveSchedule() {
    const TWeekDoses milligrams = DayValues(edtCM);
    const auto question = ExcessiveScheduleQuestion(milligrams);
    if (!question)
        return true;
    // The second button, No, is the default, so pressing Enter without reading does not accept a
    // high dose.
    if (ShowMessageBox(*question, QStringLiteral("Excessive Dosage Entered"),
                       MessageFlags::YesNo | MessageFlags::IconWarning | MessageFlags::DefaultSecond) ==
        MessageButton::Yes)
        return true;
    // Still being changed: the first day above the maximum is the one to look at.
    for (int d = 0; d < 7; ++d)
        if (IsExcessiveDose(milligrams[size_t(d)])) {
            edtCM[d]->setFocus();
            edtCM[d]->selectAll();
            break;
        }
    return false;
}

// Goes back to the seed rather than to the text at the last unlocking. A new patient has no dose
// in force, so the suggested schedule returns; otherwise the seed's milligrams are written back
// and the tablets worked out again.
void TNewEntryPage::btnCanDoseClick() {
    if (FNewPatient || FSeed.suggested()) {
        FPillStrength = FSeed.pillStrength;
        ShowSuggestedSchedule();
    } else {
        for (int d = 0; d < 7; ++d)
            edtCM[d]->setText(FSeed.milligrams.value(d));
        edtTotM->setText(FloatText(WeekSum(DayValues(edtCM))));
        if (FSavedPillStrength > 0)
            FPillStrength = FSavedPillStrength;
        ShowPillStrength();
        RecomputeFromMilligrams();
        gbxDosing->setTitle(QStringLiteral("Current Daily Dosing"));
    }
    SetDayBoxesEnabled(false);
}

void TNewEntryPage::cboPSExit() {
    if (FNewPatient && cboPS->Text().isEmpty()) {
        ShowMessageBox(QStringLiteral("Pill Strength is required for New Patients.\r\nPlease enter a valid "
                                      "strenght in milligrams (e.g., 5)..."),
                       QStringLiteral("Pill Strength Required"), MessageFlags::Ok);
        // The focus is still on its way to another widget while this runs, so taking it back at
        // once would be undone. A zero timer does it after the move, and naming the edit box as
        // context drops the call if that box is destroyed first.
        QTimer::singleShot(0, cboPS->EditBox(), [this] { cboPS->EditBox()->setFocus(); });
        return;
    }
    // The strength in use is put aside before the new one is read, as the fallback for an unusable
    // entry and for the comparison below. With 5 in force, 0.5 is read, found to be under 1, and 5
    // is restored and shown.
    FSavedPillStrength = FPillStrength;
    FPillStrength = DayValue(cboPS->Text());
    if (FPillStrength < 1) {
        // A strength below 1 mg keeps the one in force, and the box shows it again.
        FPillStrength = FSavedPillStrength;
        ShowPillStrength();
        return;
    }
    // A new strength keeps the daily milligrams and changes the tablets: 10 mg a day is 2 tablets
    // of 5 mg but 1 of 10 mg. This precedes the signal, so listeners find the boxes already up to
    // date.
    RecomputeFromMilligrams();
    // The box is left often without a new choice; only a new strength changes the advice.
    if (qAbs(FPillStrength - FSavedPillStrength) > 0.001f)
        emit pillStrengthChanged();
}

// Clears "Record total weekly dose", which otherwise starts ticked, and marks the strength as
// required. From here on cboPSExit insists on a strength and ShowClinicDefaultStrength takes
// effect.
void TNewEntryPage::EnterNewPatientMode(const TDosingSeed &seed) {
    FNewPatient = true;
    lblPS->setText(requiredCaption(lblPS->text()));
    markRequired(cboPS);
    ckbTWD->setChecked(false);
    ShowDosing(seed);
}

void TNewEntryPage::ShowClinicDefaultStrength(float defaultStrength) {
    if (!FNewPatient)
        return;
    // "Cancel" of the dosing box goes back to the suggested schedule in this clinic's strength.
    FSeed.pillStrength = defaultStrength;
    // A saved strength above zero counts as one already given and is not overridden.
    // FSavedPillStrength is left alone below, so while it is zero another choice of clinic
    // replaces this default again.
    if (FSavedPillStrength > 0)
        return;
    FPillStrength = defaultStrength;
    ShowPillStrength();
    RecomputeFromMilligrams();
}

void TNewEntryPage::ShowDoseAdvice(const TDoseAdvice &advice) {
    gbxDoseAdvice->ShowAdvice(advice);
}

bool TNewEntryPage::DoseAdviceInNote() const {
    return gbxDoseAdvice->IncludeInNote();
}

// Nothing is accepted here, so the suggested week still passes through ConfirmExcessiveSchedule on
// "&OK". If a change is already under way, its typed tablets are replaced without unlocking again.
// Days the list lacks are blanked, and the milligrams are worked out after all seven days are in.
void TNewEntryPage::EnterSuggestedDosing(const QStringList &dayTablets) {
    if (!DosingBeingChanged()) {
        SetDayBoxesEnabled(true);
        gbxDosing->setTitle(QStringLiteral("New Daily Dosing"));
    }
    for (int d = 0; d < 7; ++d)
        edtCT[d]->setText(dayTablets.value(d));
    RecomputeFromTablets();
    // The suggestion is the user's to accept: "&OK" is where the keys go next.
    btnDD->setFocus();
}
