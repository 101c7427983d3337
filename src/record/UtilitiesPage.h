// The "Utilities" page: releasing the record lock another session left on a patient.
#pragma once

#include <QWidget>

class QGroupBox;
class QPushButton;
class TQXListBox;

class TUtilitiesPage : public QWidget {
    Q_OBJECT
public:
    explicit TUtilitiesPage(QWidget *parent = nullptr);

    QGroupBox *gbxUnlock;
    QPushButton *btnUnlock;
    QWidget *pnlUnlock;
    TQXListBox *lbxUnlock;
    QPushButton *btnUnlockOK;
    QPushButton *btnUnlockCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void btnUnlockClick();
    void lbxUnlockEnter();
    void btnUnlockOKClick();
    void btnUnlockCancelClick();
};
