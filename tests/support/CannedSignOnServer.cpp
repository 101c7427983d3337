/*
 * Keeps two tables keyed by procedure name, answers and faults, and consults them when the
 * scripted server hands over a request. The server's callback leads into replyTo, where a matching
 * fault wins over the answer. Tests change the tables through set and fault, which take the same
 * mutex as replyTo, and read back what arrived through sent. The brokers made here are pointed at
 * this server's port.
 */
#include "CannedSignOnServer.h"

#include "RpcSLogin.h"

const QHash<QString, QString> &CannedSignOnServer::SignOnAnswers() {
    static const QHash<QString, QString> answers = {
        {"KNS SIGNON SETUP", "SRV\r\nVOL\r\nUCI\r\n127.0.0.1\r\n3\r\n0\r\nDOMAIN.X\r\n0"},
        {"KNS AV CODE", "101\r\n0\r\n0\r\n\r\n0\r\n0"},
        {"KNS DIVISION GET", "0"},
        {"KNS DIVISION SET", "1"},
        {"KNS GET USER INFO",
         "101\r\nPROVIDER,DEMO\r\nDemo Provider\r\n1^MAIN^500\r\nPHYSICIAN\r\nMEDICINE\r\n"
         "ENGLISH\r\n300\r\n1000000101"},
        {"RLQ GET BROKER INFO", "180"},
        {"RLQ CREATE CONTEXT", "1"},
        {"KNS INTRO MSG", "Welcome to the scripted server.\r\nPolicies: https://clinic.example.org/policy."},
        {"KNS AV HELP", "Codes are 8 to 20 characters with a digit."},
        {"KNS CVC", "0"},
        {"QXAM ECHO", "echo"},
    };
    return answers;
}

// The server member is declared last, so the mutex and both tables exist before its callback can
// run and are destroyed after it.
CannedSignOnServer::CannedSignOnServer()
    : answers(SignOnAnswers()),
      server([this](const Wire::Request &request, int before) { return replyTo(request, before); }) {}

std::optional<CannedSignOnServer::Reply> CannedSignOnServer::replyTo(const Wire::Request &request,
                                                                     int before) {
    std::lock_guard lock(mutex);
    // Faults come first, so a procedure without an answer can have one too. With before = 1 the
    // first call gets its usual answer and the second the fault.
    if (const auto fault = faults.constFind(request.name);
        fault != faults.cend() && (fault->first == EveryCall || fault->first == before))
        return fault->second;
    if (!answers.contains(request.name))
        return std::nullopt;
    return ScriptedServer::answer(answers.value(request.name));
}

void CannedSignOnServer::set(const QString &procedure, const QStringList &lines) {
    std::lock_guard lock(mutex);
    answers[procedure] = lines.join("\r\n");
}

void CannedSignOnServer::fault(const QString &procedure, const Reply &reply, int before) {
    std::lock_guard lock(mutex);
    // One entry per procedure: a second fault on the same name replaces the first.
    faults[procedure] = {before, reply};
}

QStringList CannedSignOnServer::sent(const QString &procedure) const {
    // A call without parameters adds an empty string, so the list's size is also the number of
    // calls.
    QStringList firstParams;
    for (const Wire::Request &r : server.requests())
        if (r.name == procedure)
            firstParams << (r.params.isEmpty() ? QString() : r.params.first().value);
    return firstParams;
}

std::unique_ptr<TRPCBroker> CannedSignOnServer::broker(std::shared_ptr<ISignOnWindows> windows) {
    auto broker = std::make_unique<TRPCBroker>();
    broker->SetServer("127.0.0.1");
    broker->SetListenerPort(server.port());
    broker->SetAccessVerifyCodes("ACCESS;VERIFY");
    broker->SetSignOnLayer(std::make_shared<TSignOnSequence>(std::move(windows)));
    return broker;
}

std::unique_ptr<TRPCBroker> CannedSignOnServer::connectedBroker() {
    auto connected = broker();
    connected->SetConnected(true);
    return connected;
}
