// The program's real sign-on windows behind the sign-on sequence's window interface.
#pragma once

#include "SignOnWindows.h"

#include <QPointer>

class TfrmSignon;

class TSignOnDialogs : public ISignOnWindows {
public:
    std::unique_ptr<SignOnWindow> CreateSignOnWindow(TRPCBroker &broker) override;
    void ShowNotification(TRPCBroker &broker) override;
    QString SelectDivision(const QStringList &divisionLines) override;
    void ShowSignOnError(const QString &text) override;
    void ShowMessage(const QString &text) override;
    void ShowWarning(const QString &text) override;
    // The sign-on window, when one is open, is disabled while the change runs.
    bool ChangeVerifyCode(TRPCBroker &broker, const QString &oldVerifyCode) override;

private:
    QPointer<TfrmSignon> signonWindow;
};
