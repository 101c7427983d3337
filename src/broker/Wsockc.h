// The socket transport of the broker: opens the session with the clinical server, sends each
// call in the wire format, reads the answer and turns every failure into an EBrokerError.
#pragma once

#include "Trpcb.h"
#include "WireCodecDecode.h"

#include <QByteArray>
#include <QString>

class TRLQWinsock {
public:
    // Process-wide: only one call may be in progress in the whole program.
    static inline int CallTimeLimit = 0; // seconds; 0 while draining
    static inline bool Waiting = false;  // from just before a send until the answer is read
    static inline qint64 SendTime = 0;   // steady milliseconds of the last send

    int FCountWidth = Wire::CountWidth;
    bool xFlush = false; // the last answer was cut short; the next call drains it first
    int SocketError = 0; // table code of the last socket call, 0 for success
    QString SecuritySegment;
    QString ApplicationSegment;
    bool IsConnected = false;
    int IPprotocol = 0; // 4 or 6 once connected

    // The socket of the new session; 0 when the server refused it ("(connection lost)").
    int NetworkConnect(bool debugMode, const QString &server, int timeLimit, int listenerPort);
    // 0 when the server accepted, 10002 when it refused; hSocket is the new socket.
    int NetStart(bool debugMode, const QString &server, int listenerPort, int &hSocket);
    QString tCall(int hSocket, const QString &api, int timeLimit, TParams &params, const QString &rpcVersion,
                  QString &security, QString &application);
    // The same call with its answer split into lines (see ResultLines) while it is received.
    QStringList tCallLines(int hSocket, const QString &api, int timeLimit, TParams &params,
                           const QString &rpcVersion, QString &security, QString &application);
    // Either of the two, the answer kept in the form asked for.
    Wire::Answer call(int hSocket, const QString &api, int timeLimit, TParams &params,
                      const QString &rpcVersion, QString &security, QString &application,
                      Wire::DataForm form);
    // Empty list values become the one-character marker, in params too.
    QByteArray BuildPar(const QString &api, TParams &params, const QString &rpcVersion);
    QString NetCall(int hSocket, const QByteArray &message);
    void NetworkDisconnect(int hSocket);
    void NetStop(int hSocket);
    // code 0: the socket library's last error, or 10060 when the call ran past its time limit.
    [[noreturn]] void NetError(const QString &action, int code);

private:
    Wire::Answer exchange(int hSocket, const QByteArray &message, Wire::DataForm form);
    // Reads until the current length-prefixed part of the answer is complete.
    void GetServerPacket(int hSocket);
    void receiveInto(int hSocket, bool lengthRetry);
    void drain(int hSocket);
    void setReceiveWait(int hSocket, int budgetMs);
    int waitBudgetMs() const;

    Wire::AnswerDecoder FAnswer;
    QByteArray FBlock; // receive buffer, kept between reads
    bool FRetriedLength = false;
    int FWaitSocket = -1; // the socket whose receive wait was last set, and to what
    int FWaitMs = 0;
};

// The text of a socket error number or broker code; the number itself when the table lacks it.
QString BrokerMnemonic(int code);
