// The "Complications" page of Enter Information: a bleed or clot, filed on its own.
#pragma once

#include <QWidget>

class QDateEdit;
class QPushButton;

class TComplicationsPage : public QWidget {
    Q_OBJECT
public:
    explicit TComplicationsPage(QWidget *parent = nullptr);

    void ShowToday();
    // A new patient's complication waits until the patient is in the file.
    void EnterNewPatientMode();

    QDateEdit *dtpComp;
    QPushButton *btnCompExit;
};
