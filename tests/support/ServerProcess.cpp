/*
 * Runs the server binary in two ways: run() takes a one-shot command to its end and keeps the
 * merged output in lastOutput, while start() and stop() drive the long-lived serving process.
 * start() first ends a server still running, creates the database through run() if the file is
 * missing, then polls the log file for the port.
 */
#include "ServerProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <csignal>

ServerProcess::~ServerProcess() {
    stop();
}

QString ServerProcess::program() {
    return qEnvironmentVariable("ANTICOAG_SERVER_BIN");
}

int ServerProcess::run(const QStringList &arguments, int timeoutMs) {
    QProcess once;
    once.setProcessChannelMode(QProcess::MergedChannels);
    once.start(program(), arguments);
    if (!once.waitForFinished(timeoutMs)) {
        once.kill();
        once.waitForFinished();
        lastOutput = QString::fromUtf8(once.readAll());
        return -1;
    }
    lastOutput = QString::fromUtf8(once.readAll());
    // A crash gives -1 just as a timeout does, so a test can't tell them apart by the code alone.
    return once.exitStatus() == QProcess::NormalExit ? once.exitCode() : -1;
}

bool ServerProcess::start(const QStringList &serveArguments, const QString &listen) {
    stop();
    if (!QFile::exists(databasePath()) && run({"init", "--db", databasePath(), "--demo"}) != 0) {
        FError = "init failed: " + lastOutput;
        return false;
    }
    // The log goes to a file, so a test that reads it seldom can never stall the server on a
    // full pipe.
    QFile::remove(logPath());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(logPath());
    // Port 0 lets the system choose a free port, so the real number has to be read back from the
    // log.
    process.start(program(), QStringList{"serve", "--db", databasePath(), "--listen", listen, "--port", "0"} +
                                 serveArguments);
    // The server prints the port it got before it serves the first connection.
    static const QRegularExpression serving(QStringLiteral("serving .* port (\\d+)"));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000 && process.state() != QProcess::NotRunning) {
        const auto match = serving.match(log());
        if (match.hasMatch()) {
            FPort = quint16(match.captured(1).toUInt());
            return true;
        }
        // Serves as the 50 ms pause between polls and also lets QProcess notice an early exit,
        // which ends the loop before the 15 seconds are up.
        process.waitForFinished(50);
    }
    FError = "the server did not start: " + log();
    stop();
    return false;
}

int ServerProcess::stop() {
    if (process.state() == QProcess::NotRunning)
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString ServerProcess::log() {
    QFile file(logPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
