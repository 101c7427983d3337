/*
 * Carries out the services around a visit, turning each request into positional arguments, so
 * their order must stay as it is. Refusals come back as an optional text, which is empty when
 * there is nothing to report.
 */
#include "VisitServiceCalls.h"

#include "FilingAnswers.h"
#include "FilingCall.h"
#include "QXNet.h"
#include "RpcLines.h"
#include "VisitServices.h"

std::optional<QString> FileReminder(const QString &patientIen, const QString &date,
                                    const QStringList &lines) {
    // The reminder's lines become one argument with carets between them: "Call lab" and "Check
    // dose" are sent as "Call lab^Check dose".
    return CallFiling(QStringLiteral("QXAM2 REMIND"), {patientIen, date, lines.join(u'^')});
}

QStringList FetchPendingConsults(const QString &patientIen, const QString &consultService) {
    return PendingConsultLines(CallRpcLines(QStringLiteral("QXAMX CONSULT"), {patientIen, consultService}));
}

QString CompleteConsult(const QString &consultId, const QString &noteIen, const QString &providerIen) {
    // The lines are joined again with newlines, and an answer without lines gives an empty string.
    return CallRpcLines(QStringLiteral("QXAM CONCOMP"), {consultId, noteIen, providerIen}).join(u'\n');
}

std::optional<QString> PlaceLabOrder(const QString &patientIen, const QString &providerIen,
                                     const QString &location, const QString &orderableItem,
                                     const QString &drawText) {
    return OrderRefusal(CallRpcValue(QStringLiteral("QXAM ORDER"),
                                     {patientIen, providerIen, location, orderableItem, drawText}));
}

std::optional<QString> FileComplicationReport(const QString &patientIen, const QString &providerIen,
                                              int complicationCode, const QString &text,
                                              const QString &date) {
    // The code is sent as decimal text, so 2 goes out as "2".
    return CallFiling(QStringLiteral("QXAM3 COMPENT"),
                      {patientIen, providerIen, QString::number(complicationCode), text, date});
}
