// A workstation at the wire level, so that two of them can send their requests before either
// reads an answer: what two clinicians opening one chart at the same moment do.
#pragma once

#include "RLQHash.h"
#include "WireCodec.h"
#include "WireCodecDecode.h"

#include <QTcpSocket>

class WireSession {
public:
    bool open(quint16 port, const QString &access, const QString &verify) {
        socket.connectToHost("127.0.0.1", port);
        if (!socket.waitForConnected(5000) || answer(Wire::encodeConnect("127.0.0.1", "WS")) != "accept")
            return false;
        if (!answer(call("KNS AV CODE", ScrambleText(access + u';' + verify))).startsWith("1"))
            return false;
        return answer(call("RLQ CREATE CONTEXT", ScrambleText("QXAM ANTICOAGULATION CONTEXT"))) == "1";
    }
    static QByteArray call(const QString &name, const QString &literal) {
        return Wire::encodeCall("0", name, {{Wire::ParamKind::Literal, literal, {}}});
    }
    void send(const QByteArray &bytes) {
        socket.write(bytes);
        socket.flush();
    }
    QString read() {
        Wire::AnswerDecoder decoder;
        while (true) {
            pending += socket.readAll();
            pending.remove(0, decoder.feed(pending));
            if (decoder.status() == Wire::DecodeStatus::Complete)
                return decoder.take().data;
            if (decoder.status() == Wire::DecodeStatus::Error || !socket.waitForReadyRead(5000))
                return QStringLiteral("<no answer>");
        }
    }
    QString answer(const QByteArray &bytes) {
        send(bytes);
        return read();
    }

    QTcpSocket socket;
    QByteArray pending;
};
