// The next INR draw of the Exit page: the weekend questions, the patient's no-draw days, the fixed
// intervals and the clinic's appointment hours.
#include "ExitPage.h"

#include "Clock.h"
#include "DrawDates.h"
#include "MessageBox.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QTimeEdit>
#include <QTimer>

bool TExitPage::eventFilter(QObject *watched, QEvent *event) {
    // The calendar popup takes the focus for a moment; only moving on leaves the picker.
    if (watched == dtpNextDraw && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason) {
        // A box shown while the mouse button is down would take the click that moved the focus:
        // the question waits for the click to land.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
            AskWhenTheClickIsDone();
        else
            dtpNextDrawExit();
    }
    return QWidget::eventFilter(watched, event);
}

void TExitPage::AskWhenTheClickIsDone() {
    QTimer::singleShot(0, this, [this] {
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            AskWhenTheClickIsDone();
        else if (isVisible() && !dtpNextDraw->hasFocus())
            dtpNextDrawExit();
    });
}

bool TExitPage::CheckDrawDate() {
    // The no-draw day is the one chosen, before a weekend answer moves it on.
    const int weekday = dtpNextDraw->date().dayOfWeek();
    if (dtpNextDraw->date() != FAskedDrawDate) {
        const QDate chosen = dtpNextDraw->date();
        if (const auto question = WeekendQuestion(chosen)) {
            if (ShowMessageBox(question->text, question->caption,
                               MessageFlags::YesNo | MessageFlags::IconQuestion) == MessageButton::No)
                dtpNextDraw->setDate(chosen.addDays(question->daysToMonday));
        }
        if (IsFarDrawDate(dtpNextDraw->date(), Clock::today()) &&
            ShowMessageBox(QStringLiteral("The next draw date is more than a year away. Is that right?"),
                           QStringLiteral("Draw Date Far Ahead"),
                           MessageFlags::YesNo | MessageFlags::IconQuestion) == MessageButton::No) {
            FAskedDrawDate = QDate();
            return false;
        }
        FAskedDrawDate = dtpNextDraw->date();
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
