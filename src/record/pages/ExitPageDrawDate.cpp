// The next INR draw of the Exit page: the weekend questions, the patient's no-draw days, the fixed
// intervals and the clinic's appointment hours.
#include "ExitPage.h"

#include "Clock.h"
#include "DrawDates.h"
#include "MessageBox.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QTimeEdit>
#include <QTimer>

bool TExitPage::eventFilter(QObject *watched, QEvent *event) {
    // The calendar popup takes the focus for a moment; only moving on leaves the picker.
    if (watched == dtpNextDraw && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason)
        dtpNextDrawExit();
    return QWidget::eventFilter(watched, event);
}

bool TExitPage::CheckDrawDate() {
    // The no-draw day is the one chosen, before a weekend answer moves it on.
    const int weekday = dtpNextDraw->date().dayOfWeek();
    if (const auto question = WeekendQuestion(dtpNextDraw->date())) {
        if (ShowMessageBox(question->text, question->caption,
                           MessageFlags::YesNo | MessageFlags::IconQuestion) == MessageButton::No)
            dtpNextDraw->setDate(dtpNextDraw->date().addDays(question->daysToMonday));
    }
    // Only a restriction in force counts, with its days as they are ticked now.
    if (pnlNoDrawDays->isHidden() || !CheckedNoDrawDays || !IsNoDrawDay(weekday, CheckedNoDrawDays()))
        return true;
    ShowMessageBox(NoDrawDayText, QStringLiteral("No Draw Day"), MessageFlags::Ok);
    return false;
}

void TExitPage::dtpNextDrawExit() {
    if (CheckDrawDate())
        return;
    dtpNextDraw->setDate(FStoredNextDraw.value_or(Clock::today()));
    QTimer::singleShot(0, dtpNextDraw, [this] { dtpNextDraw->setFocus(); });
}

void TExitPage::ShowDrawDateAfterInterval(QDate drawDate) {
    dtpNextDraw->setDate(drawDate);
    // A failed check only tells; the user adjusts the date in the picker.
    CheckDrawDate();
    dtpNextDraw->setFocus();
}

void TExitPage::dtpNextTimeChange(QTime time) {
    if (!IsAppointmentTimeAccepted(time)) {
        dtpNextTime->setTime(FAcceptedTime);
        return;
    }
    FAcceptedTime = time;
    emit appointmentTimeAccepted(time.toString(QStringLiteral("HH:mm")));
}
