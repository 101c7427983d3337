/*
 * Gathers the access and verify codes before the connection is made, then answers the sign-on's
 * questions as text. Prompts and messages go to standard error, so standard output stays free for
 * the answer of the call. A refusal is an empty result, with the reason in the error argument or
 * shown as a message.
 */
#include "TerminalSignOn.h"

#include "TerminalInput.h"

#include <cstdio>

namespace {

QString askLine(const QString &prompt, bool echo) {
    std::fputs(qPrintable(prompt), stderr);
    std::fflush(stderr);
    return QString::fromStdString(TerminalInput::ReadLine(echo)).trimmed();
}

// Pieces count from 0, so "7^NORTH^500^1" becomes "(500) NORTH".
QString itemOf(const QString &divisionLine) {
    return QStringLiteral("(%1) %2").arg(divisionLine.section(u'^', 2, 2), divisionLine.section(u'^', 1, 1));
}

} // namespace

std::optional<QString> SignOnCodes(QString &error) {
    const QString fromEnvironment = qEnvironmentVariable("ANTICOAG_AV");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (!TerminalInput::OnTerminal()) {
        error = QStringLiteral(
            "no access and verify codes: set ANTICOAG_AV=\"access;verify\" or run on a terminal");
        return std::nullopt;
    }
    const QString access = askLine(QStringLiteral("Access code: "), false);
    if (access.isEmpty()) {
        error = QStringLiteral("no access code was typed");
        return std::nullopt;
    }
    // An empty verify code is passed on as "access;", unlike an empty access code, which ends
    // here.
    return access + u';' + askLine(QStringLiteral("Verify code: "), false);
}

QString TerminalSignOnWindows::SelectDivision(const QStringList &divisionLines) {
    // A given station is settled first, so this way needs no terminal.
    if (!station.isEmpty()) {
        for (const QString &line : divisionLines)
            if (line.section(u'^', 2, 2) == station)
                return itemOf(line);
        ShowMessage(QStringLiteral("Division %1 is not one of the user's divisions.").arg(station));
        return {};
    }
    if (!TerminalInput::OnTerminal()) {
        ShowMessage(QStringLiteral("The user works in several divisions: give one with --division STATION."));
        return {};
    }
    // Stays -1 when no line is marked as the default; if several are, the last one wins.
    int preselected = -1;
    for (int i = 0; i < divisionLines.size(); ++i) {
        const bool isDefault = divisionLines[i].section(u'^', 3, 3) == QLatin1String("1");
        if (isDefault)
            preselected = i;
        std::fprintf(stderr, "%2d) %s%s\n", i + 1, qPrintable(itemOf(divisionLines[i])),
                     isDefault ? " (default)" : "");
    }
    const QString answer =
        askLine(QStringLiteral("Division number%1: ")
                    .arg(preselected >= 0 ? QStringLiteral(" [%1]").arg(preselected + 1) : QString()),
                true);
    bool ok = false;
    // Enter alone takes the default. A typed 2 becomes index 1, and 0 becomes -1, which the range
    // check below refuses just as it does Enter without a default.
    const int picked = answer.isEmpty() ? preselected : answer.toInt(&ok) - 1;
    if ((!answer.isEmpty() && !ok) || picked < 0 || picked >= divisionLines.size())
        return {};
    return itemOf(divisionLines[picked]);
}

void TerminalSignOnWindows::ShowMessage(const QString &text) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    std::fprintf(stderr, "anticoag-rpc: %s\n", qPrintable(shown));
}

bool TerminalSignOnWindows::ChangeVerifyCode(TRPCBroker &, const QString &) {
    ShowMessage(QStringLiteral("Change the verify code in Anticoagulation Management, then try again."));
    return false;
}
