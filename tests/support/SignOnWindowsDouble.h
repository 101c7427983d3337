// A stand-in for the sign-on windows: records what the sign-on sequence showed and answers from
// what the test set. Its sign-on window runs the window route's code check with each pair of
// codes in turn, as the real window's OK button does, until one closes it.
#pragma once

#include "RpcSLogin.h"

#include <QList>
#include <QPair>

class SignOnWindowsDouble : public ISignOnWindows {
public:
    struct Codes {
        QString access;
        QString verify;
        bool changeVerifyCode = false;
    };

    // Set by the test.
    bool hasSignOnWindow = true;
    QList<Codes> typedCodes; // one pair per press of OK
    QString divisionPick;    // the item picked in the division window; empty picks none
    bool verifyCodeChanges = false;

    // Recorded.
    int windowsCreated = 0;
    QStringList serverDetails; // server, volume, UCI, port
    QList<TSignOnCodesOutcome> outcomes;
    QList<QStringList> divisionWindows; // the division lines of each division window
    QStringList errors, messages, warnings;
    QStringList verifyChanges; // old code of each verify-code change
    int notifications = 0;

    std::unique_ptr<SignOnWindow> CreateSignOnWindow(TRPCBroker &broker) override;
    void ShowNotification(TRPCBroker &) override { ++notifications; }
    QString SelectDivision(const QStringList &divisionLines) override;
    void ShowSignOnError(const QString &text) override { errors << text; }
    void ShowMessage(const QString &text) override { messages << text; }
    void ShowWarning(const QString &text) override { warnings << text; }
    bool ChangeVerifyCode(TRPCBroker &broker, const QString &oldVerifyCode) override;
};
