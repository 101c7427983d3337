// The countdown window shown when the program has been idle: 24 seconds to keep working.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class TfrmTimeout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTimeout(QWidget *owner = nullptr);

    bool FContinue = false;
    int FCount = 20;

    QLabel *lblCount;
    QPushButton *cmdContinue;
    QTimer *timCountDown;

    void timCountDownTimer();

protected:
    // Esc is the cancel button's key, and the cancel button is "Don't Close ZEP".
    void reject() override;

private:
    void cmdContinueClick();
};
