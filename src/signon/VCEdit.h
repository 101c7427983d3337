// Changing the user's verify code in the "Change Tarsa Verify Code" window: checked here for
// sameness and confirmation, then sent scrambled to the server, which decides whether it will do.
#pragma once

#include "Trpcb.h"

#include <QDialog>
#include <QObject>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class TVCEdit : public QObject {
    Q_OBJECT
public:
    explicit TVCEdit(QObject *owner = nullptr);
    ~TVCEdit() override;

    TRPCBroker *RPCBroker() const { return FRPCBroker; }
    void SetRPCBroker(TRPCBroker *broker) { FRPCBroker = broker; }

    // The old code is shown locked when it has at least 8 characters; otherwise the user types it.
    bool ChangeVCKnowOldVC(const QString &strOldVC);
    // True exactly when the server accepted a new code. A broker error while the window was open
    // is kept in the broker's RPCBError and handled as the broker handles call errors.
    bool ChangeVC();

    // The help text; asked of the server once.
    QString HelpText();

    TRPCBroker *FRPCBroker = nullptr;
    QString FOldVC;
    int FConfirmFailCnt = 0;
    QString FHelp;
    bool FOldVCSet = false;
};

class TfrmVCEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVCEdit(TVCEdit *vcEdit, QWidget *parent = nullptr);
    ~TfrmVCEdit() override;

    TVCEdit *FVCEdit;
    QLabel *lblOldVC;
    QLabel *lblNewVC;
    QLabel *lblConfirmVC;
    QLineEdit *edtOldVC;
    QLineEdit *edtNewVC;
    QLineEdit *edtConfirmVC;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QPushButton *btnHelp;

    // The broker error that ended the window, if one did.
    std::optional<EBrokerError> &Failure() { return failure; }

    // Closing the window is Cancel.
    void reject() override { btnCancelClick(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fieldsChanged();
    void btnOKClick();
    void btnCancelClick();
    void btnHelpClick();
    void notChanged(const QString &reason);
    // Runs a step that calls the server; a broker error closes the window.
    template <typename F> void guarded(F &&step);

    bool newCodeEdited = false;
    std::optional<EBrokerError> failure;
};
