// The reminder panel of the "Demographics" page: a dated free-text reminder about the patient,
// set, cleared or left as it was.
#pragma once

#include "FloatingPanel.h"

#include <QDate>
#include <QStringList>

class QDateEdit;
class QPlainTextEdit;
class QPushButton;

class TReminderPanel : public TFloatingPanel {
    Q_OBJECT
public:
    explicit TReminderPanel(QWidget *page);

    // Opens the panel on the reminder as it stands (no date: today) with the date focused.
    void Open(const std::optional<QDate> &date, const QStringList &lines);
    QStringList Lines() const;

signals:
    // "&OK" with text and a date later than today; the panel is hidden.
    void reminderAccepted(QDate date, const QStringList &lines);
    // "C&lear Reminder": the memo is empty, the date today, the panel hidden.
    void reminderCleared();

private:
    void btnRemOKClick();
    void btnRemClearClick();

    QDateEdit *dtpRemind;
    QPlainTextEdit *memRemind;
    QPushButton *btnRemOK;
    QPushButton *btnRemClear;
    QPushButton *btnRemCancel;
};
