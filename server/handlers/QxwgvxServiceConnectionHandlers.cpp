// The service-connection side of the encounter: the patient's rated disabilities and which
// questions apply to a visit.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "ServiceQuestions.h"
#include "store/ClinicalDates.h"
#include "store/Patients.h"
#include "store/ServiceEligibility.h"

namespace {

std::optional<RpcAnswer> unknownPatient(RpcCall &call, std::optional<qint64> &ien) {
    ien = PatientCalls::patientIen(call.text(0));
    if (ien && Patients(call.store()).patient(*ien))
        return std::nullopt;
    return RpcAnswer::error(ien ? RpcFault::NoSuchRecord : RpcFault::BadParameter,
                            QStringLiteral("There is no patient %1.").arg(call.text(0)));
}

// "QXWGVX SCDIS" (patient): the lines the dialog shows as they are.
RpcAnswer disabilities(RpcCall &call) {
    std::optional<qint64> ien;
    if (auto error = unknownPatient(call, ien))
        return *error;
    const QStringList lines = ServiceEligibility(call.store()).disabilities(*ien);
    if (lines.isEmpty())
        return RpcAnswer::lines(
            {QStringLiteral("Service Connected: No"), QStringLiteral("No rated disabilities are on file.")});
    return RpcAnswer::lines(lines);
}

// "QXWGVX SCSEL" (patient, encounter date-time, location): one line, "allow^default" for each
// question in order, joined by ";", "1" for true.
RpcAnswer conditions(RpcCall &call) {
    std::optional<qint64> ien;
    if (auto error = unknownPatient(call, ien))
        return *error;
    if (!ClinicalDates::parseServerDateTime(call.text(1)))
        return RpcAnswer::error(RpcFault::BadParameter,
                                QStringLiteral("%1 is not a date and time.").arg(call.text(1)));
    const QHash<QString, bool> applying = ServiceEligibility(call.store()).questions(*ien);
    QStringList pieces;
    for (const char *key : ServiceQuestions::keys) {
        const auto question = applying.constFind(QString::fromLatin1(key));
        pieces << (question == applying.cend() ? QStringLiteral("0^0")
                                               : QStringLiteral("1^") + (*question ? u'1' : u'0'));
    }
    return RpcAnswer::lines({pieces.join(u';')});
}

} // namespace

void registerQxwgvxServiceConnectionHandlers(RpcRegistry &registry) {
    registry.add("QXWGVX SCDIS", disabilities);
    registry.add("QXWGVX SCSEL", conditions);
}
