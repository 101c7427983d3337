/*
 * Edits one dated reminder in a floating panel and reports the outcome by signals; nothing is
 * filed here. Open fills the date and the memo and shows the panel, OK checks both and emits
 * reminderAccepted, Clear resets both and emits reminderCleared, and Cancel merely hides. The two
 * widgets are the only place the panel holds the reminder, so the caller passes the current values
 * to each Open.
 */
#include "ReminderPanel.h"

#include "Clock.h"
#include "FiledTextGuard.h"
#include "MemoLines.h"
#include "MessageBox.h"
#include "PageControls.h"
#include "ScreenReader.h"
#include "VisitServices.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TReminderPanel::TReminderPanel(QWidget *page) : TFloatingPanel(QStringLiteral("Reminder"), page) {
    setObjectName(QStringLiteral("pnlRemind"));
    dtpRemind = datePicker("dtpRemind", this);
    dtpRemind->setAccessibleName(QStringLiteral("Reminder date"));
    memRemind = memo("memRemind", this);
    GuardFiledText(memRemind, TCaretRule::Refused);
    memRemind->setAccessibleName(QStringLiteral("Reminder text"));
    memRemind->setMinimumSize(300, 90);
    btnRemOK = named(new QPushButton(QStringLiteral("&OK"), this), "btnRemOK");
    btnRemOK->setAccessibleName(QStringLiteral("Set the reminder"));
    btnRemClear = named(new QPushButton(QStringLiteral("C&lear Reminder"), this), "btnRemClear");
    btnRemCancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "btnRemCancel");
    btnRemCancel->setAccessibleName(QStringLiteral("Close the reminder without changing it"));

    auto *fields = new QFormLayout;
    QLabel *dateLabel = label(QStringLiteral("Reminder &date:"), "lblRemDate", this);
    // The & letters of the two labels work through their buddies: D leads to the date and T to the
    // memo, which have no shortcut of their own.
    dateLabel->setBuddy(dtpRemind);
    QLabel *textLabel = label(QStringLiteral("Reminder &text:"), "lblRemText", this);
    textLabel->setBuddy(memRemind);
    fields->addRow(dateLabel, dtpRemind);
    fields->addRow(textLabel, memRemind);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnRemOK);
    buttons->addWidget(btnRemClear);
    buttons->addWidget(btnRemCancel);
    QVBoxLayout *layout = Body();
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(btnRemOK, &QPushButton::clicked, this, &TReminderPanel::btnRemOKClick);
    connect(btnRemClear, &QPushButton::clicked, this, &TReminderPanel::btnRemClearClick);
    // Cancel emits nothing. What was typed stays in the widgets until the next Open overwrites it.
    connect(btnRemCancel, &QPushButton::clicked, this, &QWidget::hide);
}

void TReminderPanel::Open(const std::optional<QDate> &date, const QStringList &lines) {
    dtpRemind->setDate(date.value_or(Clock::today()));
    memRemind->setPlainText(lines.join(u'\n'));
    ShowOverPage();
    dtpRemind->setFocus();
    if (ScreenReader::isRunning())
        ScreenReader::speak(QStringLiteral("Enter the date of the Reminder."));
}

QStringList TReminderPanel::Lines() const {
    return MemoLines(memRemind->toPlainText());
}

void TReminderPanel::btnRemOKClick() {
    // Either problem returns before the hide, so the panel stays open with the entries kept and
    // the focus on the field to correct.
    switch (ReminderProblem(Lines(), dtpRemind->date(), Clock::today())) {
    case TReminderProblem::NoText:
        ShowMessageBox(QStringLiteral("Please enter the reminder text"),
                       QStringLiteral("Reminder Text Needed"), MessageFlags::IconWarning);
        memRemind->setFocus();
        return;
    case TReminderProblem::NotInFuture:
        ShowMessageBox(QStringLiteral("Reminder date must be in the future"),
                       QStringLiteral("Future Dates Only"), MessageFlags::IconWarning);
        dtpRemind->setFocus();
        return;
    case TReminderProblem::None:
        break;
    }
    // Hiding leaves the widgets' contents alone, so the date and the lines can still be read for
    // the signal.
    hide();
    emit reminderAccepted(dtpRemind->date(), Lines());
}

void TReminderPanel::btnRemClearClick() {
    // Both fields are reset before the signal, so a slot that calls Lines() reads the emptied
    // memo.
    memRemind->clear();
    dtpRemind->setDate(Clock::today());
    hide();
    emit reminderCleared();
}
