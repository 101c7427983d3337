/*
 * Runs the sign-on of a broker, trying the ways that ask least of the user first. PerformSignOn
 * makes a silent attempt when codes or a context token are at hand, then asks the token route, and
 * opens the sign-on window last. The broker's KernelLogIn setting steers this: off lets the silent
 * attempt run, on leads to the token route and the window. Credentials and failure texts travel in
 * the broker's login record, whose Mode selects the check. When no way succeeds, the connection is
 * dropped and a broker error raised.
 */
#include "RpcSLogin.h"

#include "ErrorDisplay.h"
#include "RLQHash.h"
#include "SignOnCalls.h"
#include "Trpcb.h"
#include "Wsockc.h"
#include "XlfSid.h"

#include <optional>

namespace {

// A call the application was preparing (parameters, procedure, results, clearing flags and the
// window sign-on setting) comes back unchanged after the sign-on's own calls, also when an error
// passes through.
class SavedCallState {
public:
    explicit SavedCallState(TRPCBroker &broker)
        : broker(broker), procedure(broker.RemoteProcedure()), version(broker.RpcVersion()),
          results(broker.Results()), clearParameters(broker.ClearParameters()),
          clearResults(broker.ClearResults()), kernelLogIn(broker.KernelLogIn()) {
        params.Assign(broker.Param());
        broker.SetClearParameters(true);
        broker.SetClearResults(true);
    }
    // Runs at the end of the inner block in PerformSignOn, so the application's call is back in
    // place before a failed sign-on raises its error. The Contextor and the login record are not
    // restored; changes to them last.
    ~SavedCallState() {
        broker.SetClearParameters(clearParameters);
        broker.SetClearResults(clearResults);
        broker.Param().Assign(params);
        broker.SetRemoteProcedure(procedure);
        broker.SetRpcVersion(version);
        broker.SetResults(results);
        broker.SetKernelLogIn(kernelLogIn);
    }
    SavedCallState(const SavedCallState &) = delete;
    SavedCallState &operator=(const SavedCallState &) = delete;

private:
    TRPCBroker &broker;
    TParams params;
    QString procedure;
    QString version;
    QStringList results;
    bool clearParameters;
    bool clearResults;
    // PerformSignOn switches this setting to steer its own steps, so the application's value has
    // to be kept here.
    bool kernelLogIn;
};

// While the sign-on window is up, errors that reach the application show in the sign-on error
// box. The previous display comes back afterwards; when there was none, the box stays.
class SignOnErrorDisplay {
public:
    // The handler holds its own shared pointer, so the windows object stays alive for as long as
    // the handler is installed, even beyond the life of this object.
    explicit SignOnErrorDisplay(std::shared_ptr<ISignOnWindows> windows)
        : previous(
              ErrorDisplay::install([windows](const QString &text) { windows->ShowSignOnError(text); })) {}
    ~SignOnErrorDisplay() {
        if (previous)
            ErrorDisplay::install(previous);
    }
    SignOnErrorDisplay(const SignOnErrorDisplay &) = delete;
    SignOnErrorDisplay &operator=(const SignOnErrorDisplay &) = delete;

private:
    ErrorDisplay::Handler previous;
};

// A user number compared with "0" as text, as the server's answers are read.
bool isUserNumber(const QString &line) {
    return QString::compare(line, QLatin1String("0"), Qt::CaseSensitive) > 0;
}

// Reads a refusal by line position: the third line marks an expired verify code, the first is the
// user number and the fourth the server's message. The expired mark is tested first, so an answer
// that also has 0 in its first line is reported as expired. Lines that a short answer lacks read
// as empty.
void setFailureText(TTarsaLogin &login, const QStringList &lines, const QString &refusedText) {
    if (lines.value(2) == QLatin1String("1"))
        login.ErrorText = QStringLiteral("Expired Verify Code");
    else if (lines.value(0) == QLatin1String("0"))
        login.ErrorText = refusedText;
    else
        login.ErrorText = lines.value(3);
}

// Both values are reset first, so a short answer does not leave those of an earlier one standing.
// They are read only from an answer of at least eight lines.
void readAccountLines(TTarsaLogin &login, const QStringList &lines) {
    login.IsProductionAccount = false;
    login.DomainName.clear();
    if (lines.size() > 7) {
        login.DomainName = lines[6];
        login.IsProductionAccount = lines[7] == QLatin1String("1");
    }
}

bool alreadySignedOn(const QStringList &setupLines) {
    return setupLines.size() > 5 && setupLines[5] == QLatin1String("1");
}

// Sends both codes as one parameter, ABC123;XYZ789 before scrambling. PromptDivision makes
// silentDivision let the user pick.
bool accessVerifyCheck(TRPCBroker &broker) {
    TTarsaLogin &login = broker.LogIn();
    const QStringList lines = CallWithLiterals(broker, QStringLiteral("KNS AV CODE"),
                                               {ScrambleText(login.AccessCode + u';' + login.VerifyCode)});
    if (isUserNumber(lines.value(0))) {
        login.DUZ = lines[0];
        login.PromptDivision = true;
        return true;
    }
    setFailureText(login, lines, QStringLiteral("Invalid Access/Verify Codes"));
    return false;
}

// Uses the same procedure as the codes but sends the handle as it stands, unscrambled. The answer
// must begin with a digit from 1 to 9, and silentDivision then takes the division from the login
// record instead of asking.
bool handleCheck(TRPCBroker &broker) {
    TTarsaLogin &login = broker.LogIn();
    const QStringList lines = CallWithLiterals(broker, QStringLiteral("KNS AV CODE"), {login.LogInHandle});
    const QString first = lines.value(0);
    if (!first.isEmpty() && first[0] >= u'1' && first[0] <= u'9') {
        login.DUZ = first;
        login.PromptDivision = false;
        return true;
    }
    setFailureText(login, lines, QStringLiteral("Invalid Access/Verify Codes"));
    return false;
}

bool tokenCheck(TRPCBroker &broker) {
    constexpr qsizetype PieceLength = 200;
    TTarsaLogin &login = broker.LogIn();
    broker.SetRemoteProcedure(QStringLiteral("KNS ESSO VALIDATE"));
    TParamRecord &token = broker.Param()[0];
    token.PType = TParamType::global;
    // The token goes out in pieces of 200 characters under the keys 0, 1, 2 and so on: 450
    // characters give pieces of 200, 200 and 50.
    for (qsizetype at = 0, n = 0; at < login.LogInHandle.size(); at += PieceLength, ++n)
        token.Mult[QString::number(n)] = login.LogInHandle.mid(at, PieceLength);
    broker.Call();
    const QStringList lines = broker.Results();
    if (isUserNumber(lines.value(0))) {
        login.DUZ = lines[0];
        login.PromptDivision = true;
        return true;
    }
    setFailureText(login, lines, QStringLiteral("Invalid 2-Factor Authentication"));
    return false;
}

bool credentialCheck(TRPCBroker &broker) {
    switch (broker.LogIn().Mode) {
    case TLoginMode::lmSSOi:
        return tokenCheck(broker);
    case TLoginMode::lmAppHandle:
        return handleCheck(broker);
    case TLoginMode::lmAVCodes:
        break;
    }
    return accessVerifyCheck(broker);
}

// The station number of a picked division item "(station) name".
QString stationOf(const QString &item) {
    const qsizetype open = item.indexOf(u'(');
    const qsizetype close = item.indexOf(u')', open + 1);
    return open < 0 || close < 0 ? QString() : item.mid(open + 1, close - open - 1);
}

// The user record takes over the division only after the server has accepted it.
void setPickedDivision(TRPCBroker &broker, const QString &item) {
    const QString station = stationOf(item);
    if (SetServerDivision(broker, station))
        broker.User().Division = station;
}

// The division step of the silent route, after the codes were accepted.
bool silentDivision(TRPCBroker &broker, ISignOnWindows *windows) {
    TTarsaLogin &login = broker.LogIn();
    login.MultiDivision = LoadDivisions(broker);
    if (!login.MultiDivision)
        return true;
    if (login.PromptDivision) {
        // DivList begins with the count, so the items offered are entries 1 to count.
        const int count = login.DivList.value(0).toInt();
        const QString picked = windows ? windows->SelectDivision(login.DivList.mid(1, count)) : QString();
        if (picked.isEmpty()) {
            login.ErrorText = QStringLiteral("Invalid Division");
            return false;
        }
        setPickedDivision(broker, picked);
        return true;
    }
    if (!login.Division.isEmpty())
        return SetServerDivision(broker, login.Division);
    login.ErrorText = QStringLiteral("No Division Selected");
    return false;
}

} // namespace

TSignOnSequence::TSignOnSequence(std::shared_ptr<ISignOnWindows> windows,
                                 std::shared_ptr<ITokenRoute> tokenRoute)
    : windows(std::move(windows)), tokenRoute(std::move(tokenRoute)) {}

QString TSignOnSequence::ScrambleText(const QString &text) const {
    // The leading colons reach the free function; without them the method would call itself.
    return ::ScrambleText(text);
}

void TSignOnSequence::ShowMessage(const QString &text) {
    if (windows)
        windows->ShowMessage(text);
    else
        ErrorDisplay::show(text);
}

void TSignOnSequence::PerformSignOn(TRPCBroker &broker) {
    bool signedOn = false;
    {
        SavedCallState saved(broker);
        TTarsaLogin &login = broker.LogIn();
        // Codes set on the broker win over a context token, because they turn KernelLogIn off and
        // the next branch needs it on. ABC123;XYZ789 is split at the semicolon; without one the
        // verify code is empty.
        if (!broker.AccessVerifyCodes().isEmpty()) {
            const QString codes = broker.AccessVerifyCodes();
            login.AccessCode = codes.section(u';', 0, 0);
            login.VerifyCode = codes.section(u';', 1, 1);
            login.Mode = TLoginMode::lmAVCodes;
            broker.SetKernelLogIn(false);
        }
        if (broker.KernelLogIn() && broker.Contextor()) {
            const QString token = broker.GetCCOWtoken(*broker.Contextor());
            if (!token.isEmpty()) {
                login.LogInHandle = token;
                login.Mode = TLoginMode::lmAppHandle;
                broker.SetKernelLogIn(false);
            }
        }
        if (!broker.KernelLogIn()) {
            signedOn = TrySilentSignOn(broker, windows.get());
            if (signedOn) {
                FinishSignOn(broker, windows.get());
            } else {
                // Turning KernelLogIn back on opens the way to the token route and the window
                // below.
                broker.SetKernelLogIn(true);
                login.Mode = TLoginMode::lmSSOi;
                broker.SetContextor(nullptr);
            }
        }
        bool tokenObtained = false;
        if (!signedOn && broker.KernelLogIn() && tokenRoute) {
            const QString token = tokenRoute->ObtainToken(broker);
            if (!token.isEmpty()) {
                tokenObtained = true;
                login.LogInHandle = token;
                login.Mode = TLoginMode::lmSSOi;
                broker.SetKernelLogIn(false);
                signedOn = TrySilentSignOn(broker, windows.get());
                if (signedOn) {
                    FinishSignOn(broker, windows.get());
                    if (windows)
                        windows->ShowNotification(broker);
                    if (!ChooseDivision(broker, windows.get())) {
                        signedOn = false;
                        // A failed division choice is final: with KernelLogIn off the window route
                        // below is not taken, and the sign-on ends in the error.
                        broker.SetKernelLogIn(false);
                        login.ErrorText = QStringLiteral("Failed to select Division");
                    }
                } else {
                    broker.SetKernelLogIn(true);
                    login.Mode = TLoginMode::lmAVCodes;
                    broker.SetContextor(nullptr);
                }
            }
        }
        if (!signedOn && broker.KernelLogIn()) {
            signedOn = windowRoute(broker);
            // tokenObtained is set only after tokenRoute was found to exist, so the pointer needs
            // no test of its own here.
            if (tokenObtained && !login.IsProductionAccount)
                tokenRoute->BindUser(broker);
        }
    }
    if (!signedOn) {
        broker.RLQWinsock().NetworkDisconnect(broker.Socket());
        broker.RaiseBrokerError(QStringLiteral("Sign-on"), 20004);
    }
}

bool TSignOnSequence::windowRoute(TRPCBroker &broker) {
    TRPCBroker::ForgetCCOWtoken();
    if (!windows)
        return false;
    // Declared before the window, so it is destroyed after it, and it also covers errors during
    // FinishSignOn and ChooseDivision.
    SignOnErrorDisplay errorDisplay(windows);
    std::unique_ptr<ISignOnWindows::SignOnWindow> window = windows->CreateSignOnWindow(broker);
    if (!window)
        return false;
    bool signedOn = PrepareSignOnWindow(broker, *window) && window->ShowModal();
    if (signedOn) {
        FinishSignOn(broker, windows.get());
        if (!ChooseDivision(broker, windows.get())) {
            signedOn = false;
            broker.LogIn().ErrorText = QStringLiteral("Failed to select Division");
        }
    }
    return signedOn;
}

// Makes the setup call, checks the credential that Mode names and then settles the division. A
// broker error in any of these steps just counts as not signed on, so PerformSignOn can go on to
// the next way.
bool TrySilentSignOn(TRPCBroker &broker, ISignOnWindows *windows) {
    TTarsaLogin &login = broker.LogIn();
    bool signedOn = false;
    try {
        const QStringList setup =
            CallWithLiterals(broker, QStringLiteral("KNS SIGNON SETUP"), {QString(), "1"});
        readAccountLines(login, setup);
        if (alreadySignedOn(setup)) {
            FetchUserRecord(broker);
            return true;
        }
        const bool checked = credentialCheck(broker);
        // With a token the division is left to PerformSignOn, which calls ChooseDivision after a
        // success. With a Contextor the division step is skipped as well.
        if (checked && !broker.Contextor() && login.Mode != TLoginMode::lmSSOi)
            signedOn = silentDivision(broker, windows);
        else
            signedOn = checked;
    } catch (const EBrokerError &) {
    }
    return signedOn;
}

bool PrepareSignOnWindow(TRPCBroker &broker, ISignOnWindows::SignOnWindow &window) {
    const QStringList lines = CallWithLiterals(broker, QStringLiteral("KNS SIGNON SETUP"),
                                               {SignOnSetupIdentity(broker.SecurityPhrase()), "1"});
    // An error text on the broker still lets the window open, only without server details and with
    // the account values unchanged.
    if (!broker.RPCBError().isEmpty())
        return true;
    window.SetServerDetails(lines.value(0), lines.value(1), lines.value(2),
                            QString::number(broker.ListenerPort()));
    readAccountLines(broker.LogIn(), lines);
    return !alreadySignedOn(lines);
}

void FinishSignOn(TRPCBroker &broker, ISignOnWindows *windows) {
    FetchUserRecord(broker);
    broker.IPprotocol = broker.RLQWinsock().IPprotocol;
    try {
        const QStringList lines = CallWithLiterals(broker, QStringLiteral("RLQ GET BROKER INFO"));
        const int timeout = lines.value(0).toInt();
        // An answer of 15 gives 6750 and 60 gives 27000. A value of 14 or less, or one that is
        // missing or not a number, leaves the interval as it was.
        if (!lines.isEmpty() && timeout > 14)
            broker.SetKeepAliveInterval(timeout * 10 * 45);
    } catch (const EBrokerError &error) {
        // A problem here is only reported; the sign-on stands.
        const QString text =
            QStringLiteral("A problem was encountered getting Broker information.  ") + error.Message;
        if (windows)
            windows->ShowMessage(text);
        else
            ErrorDisplay::show(text);
    }
}

void FetchUserRecord(TRPCBroker &broker) {
    try {
        const QStringList lines = CallWithLiterals(broker, QStringLiteral("KNS GET USER INFO"));
        // An empty answer leaves the record alone, while a short one overwrites the fields it
        // lacks with empty text.
        if (lines.isEmpty())
            return;
        TTarsaUser &user = broker.User();
        user.DUZ = lines.value(0);
        user.Name = lines.value(1);
        user.StandardName = lines.value(2);
        user.Division = lines.value(3);
        user.Title = lines.value(4);
        user.ServiceSection = lines.value(5);
        user.Language = lines.value(6);
        user.DTime = lines.value(7);
        user.Kpid = lines.value(8);
    } catch (const EBrokerError &) {
        // The user record is a nicety of the sign-on; a session without it still works.
    }
}

// On success DivList keeps the whole answer, count first. Without divisions the login record is
// left alone here, and silentDivision stores the false result in MultiDivision.
bool LoadDivisions(TRPCBroker &broker) {
    const QStringList lines = CallWithLiterals(broker, QStringLiteral("KNS DIVISION GET"));
    if (lines.value(0).toInt() < 1)
        return false;
    TTarsaLogin &login = broker.LogIn();
    login.DivList = lines;
    login.MultiDivision = true;
    return true;
}

bool SetServerDivision(TRPCBroker &broker, const QString &division) {
    const QStringList lines = CallWithLiterals(broker, QStringLiteral("KNS DIVISION SET"), {division});
    if (lines.value(0) == QLatin1String("1"))
        return true;
    broker.LogIn().ErrorText = QStringLiteral("Invalid Division");
    return false;
}

// No divisions, or a first line that is not a number, means there is nothing to choose and
// succeeds. A negative count fails, and so does a needed choice when there are no windows to ask
// with or the pick comes back empty.
bool ChooseDivision(TRPCBroker &broker, ISignOnWindows *windows) {
    const QStringList lines = CallWithLiterals(broker, QStringLiteral("KNS DIVISION GET"));
    const int count = lines.value(0).toInt();
    if (count == 0)
        return true;
    if (count < 0)
        return false;
    const QString picked = windows ? windows->SelectDivision(lines.mid(1, count)) : QString();
    if (picked.isEmpty())
        return false;
    setPickedDivision(broker, picked);
    return true;
}

// The order of the tests matters: a 1 in the second line ends the attempt, a 1 in the third
// demands a new verify code, and only then does the user number decide. Unlike the silent checks,
// this one reports through its result alone and writes neither DUZ nor ErrorText to the login
// record itself.
TSignOnCodesOutcome CheckSignOnWindowCodes(TRPCBroker &broker, ISignOnWindows &windows,
                                           const QString &accessCode, const QString &verifyCode,
                                           bool changeVerifyCode) {
    const QStringList lines = CallWithLiterals(broker, QStringLiteral("KNS AV CODE"),
                                               {ScrambleText(accessCode + u';' + verifyCode)});
    if (lines.value(1) == QLatin1String("1")) {
        windows.ShowSignOnError(lines.value(3));
        return TSignOnCodesOutcome::Closed;
    }
    if (lines.value(2) == QLatin1String("1")) {
        windows.ShowWarning(QStringLiteral("You must change your VERIFY CODE at this time."));
        // This change is compulsory: if it is not made, the user is not signed on.
        return windows.ChangeVerifyCode(broker, verifyCode) ? TSignOnCodesOutcome::SignedOn
                                                            : TSignOnCodesOutcome::Closed;
    }
    // Only a user number signs on; an answer without one (empty, negative) counts as refused codes.
    if (isUserNumber(lines.value(0))) {
        // A change the user asked for is optional, so its result is not looked at and the sign-on
        // stands either way.
        if (changeVerifyCode)
            windows.ChangeVerifyCode(broker, verifyCode);
        return TSignOnCodesOutcome::SignedOn;
    }
    windows.ShowSignOnError(lines.value(3));
    return TSignOnCodesOutcome::TryAgain;
}
