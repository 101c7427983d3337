// "Broker Calls": pages through the call log, newest call first, sets how many calls the log
// keeps and times one standard call.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class TUpDown;

class TfrmBroker : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBroker(QWidget *owner = nullptr);

    int FRetained = -1; // the newest entry when the window opened
    int FCurrent = -1;  // the entry on display

    QWidget *pnlTop;
    QLabel *lblMaxCalls;
    QLineEdit *txtMaxCalls;
    TUpDown *udMax;
    QLabel *lblCallID;
    QPushButton *btnRLT;
    QPushButton *cmdPrev;
    QPushButton *cmdNext;
    QTextEdit *memData;

    // Shows the newest entry of the log.
    void LoadNewest();
    void cmdPrevClick();
    void cmdNextClick();
    void btnRLTClick();

    // FormClose: the log keeps the number of calls in the box from now on, 5 when it is no number.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void showCurrent();
};

// Opens the window modally over owner and frees it when it closes.
void ShowBrokerCallLog(QWidget *owner = nullptr);

// Whether the signed-on user holds the security key.
bool UserHasKey(const QString &key);
