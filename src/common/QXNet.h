// The call layer: the program's one broker, its session and application contexts, remote calls
// in one line, and the log of every call made through it. It has no screen: what it shows goes
// through the hooks below, which the program's windows install (see SessionOpening.h).
#pragma once

#include "QXNetArgs.h"
#include "QXNetLog.h"
#include "Trpcb.h"

#include <QEvent>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ISignOnWindows;
class ITokenRoute;
class TRPCBroker;

// Created on first use, owned by the application.
TRPCBroker *SharedBroker();

// The windows and the token service that signing the shared broker on may use; without windows
// only the silent routes can sign on, without a token service given the site's own is asked (a
// workstation that has none set up goes straight on). The program sets them at start, before its
// first call.
void SetSignOnWindows(std::shared_ptr<ISignOnWindows> windows, std::shared_ptr<ITokenRoute> tokenRoute = {});

bool OpenContext(const QString &context);
// Back to the base context when the asked-for one cannot be opened.
bool SwitchContext(const QString &context);
// The first context opened, and the one the broker is in ("" for none).
QString BaseContext();
QString CurrentCallContext();

// The result lines are in SharedBroker's Results afterwards.
void CallRpc(const QString &rpcName, const TRpcArgs &args = {});
// The first result line, "" without one.
QString CallRpcValue(const QString &rpcName, const TRpcArgs &args = {});
// Fills SharedBroker's name and parameters. An empty name throws std::invalid_argument "No RPC
// Name"; so do arguments the broker cannot take (see SetRpcParams).
void SetParam(const QString &rpcName, const TRpcArgs &args);
// Makes the call SharedBroker holds and logs it; the result lines go into results when given,
// else into Results. Nothing happens while the broker is not connected. A call the broker refuses
// to send throws ECallNotSent.
void CallBroker(QStringList *results = nullptr);

// A call the wire format cannot carry, such as a parameter of 1000 characters or more: nothing was
// sent and the session goes on. A broker error, so that whoever tells the user of a refused call
// tells of this one too, and what was typed is kept as for any refusal.
class ECallNotSent : public EBrokerError {
public:
    ECallNotSent(const QString &rpcName, const QString &refusal);
};

int LoggedCallCount();
// Replaces lines by the entry (0 = the oldest); nothing happens for an index outside the log.
void LoadLoggedCall(int index, QStringList &lines);
int LogCapacity();
void SetLogCapacity(int capacity);
// The process-wide log itself.
TCallLog &CallLog();

// What the call layer shows, given by the program at start. Without a message display a message
// goes to the program's log; without a main window no window hears of the calls.
struct TCallLayerScreen {
    // One message box: text, caption and flags as ShowMessageBox takes them.
    std::function<void(const QString &text, const QString &caption, int flags)> message;
    // The window that hears of every call while calls are shown; nullptr while there is none.
    std::function<QObject *()> mainWindow;
};
void SetCallLayerScreen(TCallLayerScreen screen);
// Through the installed display.
void ShowCallLayerMessage(const QString &text, const QString &caption, int flags);
// SHOWRPCS on the command line: from now on the main window hears of every call.
void ShowCallsInMainWindow();

// With SHOWRPCS on the command line the main window receives one of these before every call,
// naming it, and one with an empty name after it.
class TShowRpcEvent : public QEvent {
public:
    static constexpr int MessageNumber = 1326;
    static QEvent::Type eventType() { return QEvent::Type(QEvent::User + MessageNumber); }
    explicit TShowRpcEvent(const QString &name) : QEvent(eventType()), rpcName(name) {}
    QString rpcName;
};

// A lost connection ends the application: by default its event loops are left with exit code 1 as
// soon as one runs. Tests and tools put their own ending in place; an empty handler restores the
// default.
using ApplicationQuitHandler = std::function<void()>;
void SetApplicationQuitHandler(ApplicationQuitHandler handler);

// A lost connection, found by a call or by the keep-alive, is told once ("Application must
// shutdown due to lost Tarsa Connection."); then the handler runs (the main window tells what was
// not filed and offers to save what was typed), and the application ends. Calls made after it get
// no answer.
using ConnectionLostHandler = std::function<void()>;
void SetConnectionLostHandler(ConnectionLostHandler handler);
// True from a lost connection until a call is made on a new one.
bool ConnectionLost();
