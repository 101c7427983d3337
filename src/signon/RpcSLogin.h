// The sign-on sequence: what a broker does between opening its socket and reporting itself
// connected. It tries the silent routes (codes given to the broker, a context manager's handle),
// the token service and then the sign-on window, handles divisions, and fetches the user's record
// and the broker information. It fails the connect with broker error 20004 when no route signs on.
#pragma once

#include "SignOnTypes.h"
#include "SignOnWindows.h"

#include <memory>

class TRPCBroker;

// The sequence as a broker's sign-on layer. Without windows the window route is unavailable;
// without a token route no token is ever obtained.
class TSignOnSequence : public ISignOnLayer {
public:
    explicit TSignOnSequence(std::shared_ptr<ISignOnWindows> windows = {},
                             std::shared_ptr<ITokenRoute> tokenRoute = {});

    void PerformSignOn(TRPCBroker &broker) override;
    QString ScrambleText(const QString &text) const override;
    void ShowMessage(const QString &text) override;

private:
    bool windowRoute(TRPCBroker &broker);

    std::shared_ptr<ISignOnWindows> windows;
    std::shared_ptr<ITokenRoute> tokenRoute;
};

// The steps of the sequence; windows may be null where a step can go without them.
bool TrySilentSignOn(TRPCBroker &broker, ISignOnWindows *windows);
bool PrepareSignOnWindow(TRPCBroker &broker, ISignOnWindows::SignOnWindow &window);
void FinishSignOn(TRPCBroker &broker, ISignOnWindows *windows);
void FetchUserRecord(TRPCBroker &broker);
bool LoadDivisions(TRPCBroker &broker);
bool SetServerDivision(TRPCBroker &broker, const QString &division);
bool ChooseDivision(TRPCBroker &broker, ISignOnWindows *windows);

// What the sign-on window does after its OK button has had the codes checked.
enum class TSignOnCodesOutcome {
    SignedOn, // close the window signed on
    Closed,   // close it without signing on
    TryAgain, // empty both code fields, focus the access code, stay open
};
// The window route's check of typed codes, with its messages and the verify-code change.
TSignOnCodesOutcome CheckSignOnWindowCodes(TRPCBroker &broker, ISignOnWindows &windows,
                                           const QString &accessCode, const QString &verifyCode,
                                           bool changeVerifyCode);
