// Answering the sign-on windows' message boxes and questions from a test.
#pragma once

#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>

// Answers the next message box with a button and records its text and caption.
struct BoxRecorder {
    QStringList texts;
    QStringList captions;
    QList<QMessageBox::Icon> icons;

    void answerNext(QMessageBox::StandardButton button = QMessageBox::Ok) {
        answerModal<QMessageBox>([this, button](QMessageBox *box) {
            texts.append(box->text());
            captions.append(box->windowTitle());
            icons.append(box->icon());
            box->button(button)->click();
        });
    }
};

// A check box or radio button reacts to clicks on its indicator and caption, not anywhere in its
// (possibly stretched) box.
inline void clickIndicator(QAbstractButton *button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Answers a modal window; whatever a check inside the answer did, the window is closed afterwards
// so that a failing check cannot leave the test waiting on it.
template <typename W> void answerWindow(std::function<void(W *)> answer, int timeoutMs = 5000) {
    answerModal<W>(
        [answer](W *window) {
            const auto closing = qScopeGuard([window] {
                if (window->isVisible())
                    window->done(QDialog::Rejected);
            });
            answer(window);
        },
        timeoutMs);
}

// A scripted server that signs anyone on silently, answering by procedure name (answers a test
// may replace), and a broker connected to it: for the windows' own calls.
#include "RpcSLogin.h"
#include "ScriptedServer.h"
#include "Trpcb.h"

#include <QHash>
#include <memory>
#include <mutex>

class ScriptedSignOn {
public:
    ScriptedSignOn()
        : server([this](const Wire::Request &request, int) -> std::optional<ScriptedServer::Reply> {
              std::lock_guard lock(mutex);
              if (dropping.contains(request.name))
                  return ScriptedServer::Reply{ScriptedServer::close()};
              if (!answers.contains(request.name))
                  return std::nullopt;
              return ScriptedServer::answer(answers.value(request.name));
          }) {}

    void set(const QString &procedure, const QStringList &lines) {
        std::lock_guard lock(mutex);
        answers[procedure] = lines.join("\r\n");
    }
    // The server drops the connection when this procedure is called.
    void drop(const QString &procedure) {
        std::lock_guard lock(mutex);
        dropping.append(procedure);
    }
    // The first parameter of every call of the procedure.
    QStringList sent(const QString &procedure) const {
        QStringList firstParams;
        for (const Wire::Request &r : server.requests())
            if (r.name == procedure)
                firstParams << (r.params.isEmpty() ? QString() : r.params.first().value);
        return firstParams;
    }

    std::unique_ptr<TRPCBroker> connectedBroker() {
        auto broker = std::make_unique<TRPCBroker>();
        broker->SetServer("127.0.0.1");
        broker->SetListenerPort(server.port());
        broker->SetAccessVerifyCodes("ACCESS;VERIFY");
        broker->SetSignOnLayer(std::make_shared<TSignOnSequence>());
        broker->SetConnected(true);
        return broker;
    }

private:
    std::mutex mutex;
    QHash<QString, QString> answers{
        {"KNS SIGNON SETUP", "SRV\r\nVOL\r\nUCI\r\n127.0.0.1\r\n3\r\n0\r\nDOMAIN.X\r\n0"},
        {"KNS AV CODE", "101\r\n0\r\n0\r\n\r\n0\r\n0"},
        {"KNS DIVISION GET", "0"},
        {"KNS GET USER INFO",
         "101\r\nPROVIDER,DEMO\r\nDemo Provider\r\n1^MAIN^500\r\nPHYSICIAN\r\nMEDICINE\r\n"
         "ENGLISH\r\n300\r\n1000000101"},
        {"RLQ GET BROKER INFO", "180"},
        {"RLQ CREATE CONTEXT", "1"},
        {"KNS INTRO MSG", "Welcome to the scripted server.\r\nPolicies: https://clinic.example.org/policy."},
        {"KNS AV HELP", "Codes are 8 to 20 characters with a digit."},
        {"KNS CVC", "0"},
    };
    QStringList dropping;

public:
    ScriptedServer server;
};
