// A stand-in for the SSH tunnel program in tests: it writes its arguments (and what a password
// file it was given holds) to the file named by STANDIN_TUNNEL_RECORD, then forwards the "-L"
// forward's loopback port to the server as a real tunnel would.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Writes one argument per line, replacing an earlier record. If the record file can't be opened,
// nothing is reported and the tunnel still runs.
void record(const QStringList &arguments) {
    QFile file(qEnvironmentVariable("STANDIN_TUNNEL_RECORD"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QStringList lines = arguments;
    const qsizetype pwfile = arguments.indexOf("-pwfile");
    if (pwfile >= 0) {
        QFile password(arguments.value(pwfile + 1));
        const bool readable = password.open(QIODevice::ReadOnly);
        lines << QStringLiteral("password file: ") +
                     (readable ? QString::fromUtf8(password.readAll()) : "unreadable");
        // One of these bits is enough: mode 0640 gives "yes", 0600 gives "no".
        const QFile::Permissions others =
            QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        lines << QStringLiteral("password file open to others: ") +
                     ((QFileInfo(password).permissions() & others) ? "yes" : "no");
    }
    file.write(lines.join(u'\n').toUtf8() + '\n');
}

// Carries one direction only, so a connection needs two calls. With the receiver as context
// object, the links vanish when it is destroyed, and a closed end closes the other once its
// pending bytes are sent.
void pipe(QTcpSocket *from, QTcpSocket *to) {
    QObject::connect(from, &QTcpSocket::readyRead, to, [from, to] { to->write(from->readAll()); });
    QObject::connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    // Comes before the checks, so arguments that lead to exit code 2 or 3 are recorded too.
    record(arguments);
    // Both "4001:localhost:9000" and "4001:localhost/9000" give the local port 4001, the host
    // localhost and the remote port 9000.
    const QStringList forward =
        arguments.value(arguments.indexOf("-L") + 1).split(QRegularExpression(QStringLiteral("[:/]")));
    if (forward.size() != 3)
        return 2;
    QTcpServer listener;
    if (!listener.listen(QHostAddress::LocalHost, quint16(forward[0].toUInt())))
        return 3;
    const QString host = forward[1];
    const quint16 port = quint16(forward[2].toUInt());
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *client = listener.nextPendingConnection()) {
            // As a child of the client socket, the server side is deleted along with it.
            auto *server = new QTcpSocket(client);
            pipe(client, server);
            pipe(server, client);
            QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            server->connectToHost(host, port);
        }
    });
    return app.exec();
}
