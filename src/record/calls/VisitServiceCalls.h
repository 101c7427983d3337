// The calls of the services around a visit: the reminder, pending consults, lab orders and
// complications filed alone, each read by its answer's reader. A broker error is passed on.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// "QXAM2 REMIND": the reason when the server refused the reminder.
std::optional<QString> FileReminder(const QString &patientIen, const QString &date, const QStringList &lines);
// "QXAMX CONSULT": the pending consult lines, none when there are none.
QStringList FetchPendingConsults(const QString &patientIen, const QString &consultService);
// "QXAM CONCOMP": the server's whole answer, read by ConsultCompleted.
QString CompleteConsult(const QString &consultId, const QString &noteIen, const QString &providerIen);
// "QXAM ORDER": the reason when the order was not placed.
std::optional<QString> PlaceLabOrder(const QString &patientIen, const QString &providerIen,
                                     const QString &location, const QString &orderableItem,
                                     const QString &drawText);
// "QXAM3 COMPENT": the reason when the server refused the report.
std::optional<QString> FileComplicationReport(const QString &patientIen, const QString &providerIen,
                                              int complicationCode, const QString &text, const QString &date);
