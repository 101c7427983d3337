// The "Exit" page: the next INR draw, the orders and the encounter data of the visit, and the
// buttons that end it.
#pragma once

#include "ClinicParameters.h"
#include "ProfileRecord.h"

#include <QDate>
#include <QTime>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimeEdit;

class TExitPage : public QWidget {
    Q_OBJECT
public:
    explicit TExitPage(QWidget *parent = nullptr);

    void ShowClinicParameters(const TClinicParameters &parameters, bool useAppointmentTime);
    // The draw booked at the last visit, with its time where the clinic books times.
    void ShowNextDraw(const TProfileRecord &profile, bool useAppointmentTime);
    // A missed appointment is filed only against a booked draw.
    void AllowMissedAppointment(bool drawBooked);
    void EnterNewPatientMode(QDate entryDate);
    // "+ 14 days" and "+ 28 days" land here with the date the window worked out.
    void ShowDrawDateAfterInterval(QDate drawDate);

    QGroupBox *gbxReturn;
    QDateEdit *dtpNextDraw;
    QTimeEdit *dtpNextTime;
    QPushButton *btn14;
    QPushButton *btn28;
    QCheckBox *ckbCallback;
    QGroupBox *gbxGVX;
    QCheckBox *ckbNoGVX;
    QLabel *lblGVXDiag;
    QCheckBox *ckbINROrder;
    QCheckBox *ckbCBC;
    QPushButton *btnMissedAppt;
    QPushButton *btnComplete;
    QPushButton *btnTempSave;

signals:
    // The user asked for the next draw this many days after the last INR.
    void drawIntervalChosen(int days);
    // An appointment time within the clinic's hours, as "HH:mm".
    void appointmentTimeAccepted(const QString &time);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The weekend questions and the no-draw days (ExitPageDrawDate.cpp); false when the date is
    // on a no-draw day.
    bool CheckDrawDate();
    void dtpNextDrawExit();
    void dtpNextTimeChange(QTime time);

    std::optional<QDate> FStoredNextDraw;
    QString FNoDrawDays;
    QTime FAcceptedTime;
};
