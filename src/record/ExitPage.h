// The "Exit" page: the next INR draw, the orders and the encounter data of the visit, and the
// buttons that end it.
#pragma once

#include "ClinicParameters.h"
#include "ProfileRecord.h"

#include <QDate>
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
    // The days of the draw-day restriction ("Wed Fri"); none hides the panel.
    void ShowNoDrawDays(const QString &days);

    QGroupBox *gbxReturn;
    QDateEdit *dtpNextDraw;
    QTimeEdit *dtpNextTime;
    QGroupBox *gbxGVX;
    QCheckBox *ckbNoGVX;
    QLabel *lblGVXDiag;
    QCheckBox *ckbINROrder;
    QCheckBox *ckbCBC;
    QPushButton *btnMissedAppt;
    QPushButton *btnComplete;
    QPushButton *btnTempSave;
    QGroupBox *pnlNoDrawDays; // "Do NOT draw on:"
    QLabel *lblNoDrawDays;
};
