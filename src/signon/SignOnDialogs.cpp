/*
 * Connects the sign-on sequence's window interface to the real windows. Most calls open a window
 * or box modally and return once it is closed. The sign-on window differs: the caller owns it, and
 * this class only keeps a guarded pointer to its form so that the verify-code change can disable
 * it.
 */
#include "SignOnDialogs.h"

#include "ApplicationForward.h"
#include "Loginfrm.h"
#include "SelDiv.h"
#include "SignonBoxes.h"
#include "VCEdit.h"
#include "frmSignonMessage.h"

#include <QLabel>
#include <QScopeGuard>

namespace {

class SignOnWindowOf : public ISignOnWindows::SignOnWindow {
public:
    SignOnWindowOf(TRPCBroker &broker, ISignOnWindows &windows) : window(broker, windows) {}

    void SetServerDetails(const QString &server, const QString &volume, const QString &uci,
                          const QString &port) override {
        window.SetServerDetails(server, volume, uci, port);
    }
    // The result of exec is not used; success is read from the window's Tag, where 1 is the
    // success mark.
    bool ShowModal() override {
        window.exec();
        return window.Tag == 1;
    }
    TfrmSignon *form() { return &window; }

private:
    // Declared first so that it outlives the window: the foreground goes back once it is gone.
    ForegroundKeeper foreground;
    TfrmSignon window;
};

} // namespace

std::unique_ptr<ISignOnWindows::SignOnWindow> TSignOnDialogs::CreateSignOnWindow(TRPCBroker &broker) {
    auto window = std::make_unique<SignOnWindowOf>(broker, *this);
    // The QPointer turns null when the caller destroys the window, so it never dangles.
    signonWindow = window->form();
    return window;
}

void TSignOnDialogs::ShowNotification(TRPCBroker &broker) {
    const ForegroundKeeper foreground;
    TfrmSignonMsg window(broker);
    window.lblConnection->setText(SignonConnectionLine(broker));
    window.exec();
}

QString TSignOnDialogs::SelectDivision(const QStringList &divisionLines) {
    // The leading :: selects the free function; without it this method would call itself without
    // end.
    return ::SelectDivision(divisionLines);
}

void TSignOnDialogs::ShowSignOnError(const QString &text) {
    ::ShowSignOnError(text);
}

void TSignOnDialogs::ShowMessage(const QString &text) {
    ShowInformation(text);
}

void TSignOnDialogs::ShowWarning(const QString &text) {
    ::ShowWarning(text);
}

bool TSignOnDialogs::ChangeVerifyCode(TRPCBroker &broker, const QString &oldVerifyCode) {
    QPointer<TfrmSignon> window = signonWindow;
    if (window)
        window->setEnabled(false);
    // Runs on every way out, exceptions included, and checks again that the window still exists.
    // The dialog object below is destroyed first.
    const auto enableAgain = qScopeGuard([window] {
        if (window)
            window->setEnabled(true);
    });
    TVCEdit change;
    change.SetRPCBroker(&broker);
    return change.ChangeVCKnowOldVC(oldVerifyCode);
}
