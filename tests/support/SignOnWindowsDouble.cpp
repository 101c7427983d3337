/*
 * Plays the user at the sign-on windows: what the sequence passes in is recorded in the public
 * fields, and the answers come from fields set beforehand. The sign-on window it creates keeps a
 * reference to this object and feeds typedCodes to the code check, so this object must outlive
 * that window.
 */
#include "SignOnWindowsDouble.h"

#include "Trpcb.h"

namespace {

class WindowDouble : public ISignOnWindows::SignOnWindow {
public:
    WindowDouble(SignOnWindowsDouble &windows, TRPCBroker &broker) : windows(windows), broker(broker) {}

    void SetServerDetails(const QString &server, const QString &volume, const QString &uci,
                          const QString &port) override {
        windows.serverDetails = {server, volume, uci, port};
    }

    bool ShowModal() override {
        while (!windows.typedCodes.isEmpty()) {
            // Each pair is used up. With two pairs, where the first gives TryAgain and the second
            // SignedOn, outcomes holds both, typedCodes ends empty and the result is true. An
            // outcome that is neither of these closes the window with false and leaves later pairs
            // in the list.
            const SignOnWindowsDouble::Codes codes = windows.typedCodes.takeFirst();
            const TSignOnCodesOutcome outcome =
                CheckSignOnWindowCodes(broker, windows, codes.access, codes.verify, codes.changeVerifyCode);
            windows.outcomes << outcome;
            if (outcome != TSignOnCodesOutcome::TryAgain)
                return outcome == TSignOnCodesOutcome::SignedOn;
        }
        // The user gives up: the window's Cancel.
        broker.LogIn().ErrorText = QStringLiteral("User Cancelled Login Process");
        return false;
    }

private:
    SignOnWindowsDouble &windows;
    TRPCBroker &broker;
};

} // namespace

std::unique_ptr<ISignOnWindows::SignOnWindow> SignOnWindowsDouble::CreateSignOnWindow(TRPCBroker &broker) {
    if (!hasSignOnWindow)
        return nullptr;
    ++windowsCreated;
    return std::make_unique<WindowDouble>(*this, broker);
}

QString SignOnWindowsDouble::SelectDivision(const QStringList &divisionLines) {
    divisionWindows << divisionLines;
    return divisionPick;
}

bool SignOnWindowsDouble::ChangeVerifyCode(TRPCBroker &, const QString &oldVerifyCode) {
    verifyChanges << oldVerifyCode;
    return verifyCodeChanges;
}
