// The clinic's own maintenance dosing protocol, from which the tool suggests the next weekly dose.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "store/Clinics.h"
#include "store/DoseProtocols.h"

namespace {

QString withoutCarets(QString text) {
    return text.replace(u'^', u' ');
}

// Parameter: the clinic's key. Nothing when the clinic keeps no protocol of its own (the tool then
// uses its built-in one); else "PROTOCOL^" name ^ review date, then per band, lowest first,
// "BAND^" end ("L" or "H") ^ offset in hundredths ^ "1" when the edge is in the band ^ change in
// percent ^ doses to omit ^ recheck days (empty: the usual interval) ^ advice. The top band has no
// end.
RpcAnswer clinicProtocol(RpcCall &call) {
    const auto clinic = Clinics(call.store()).byKey(call.text(0));
    if (!clinic)
        return RpcAnswer::error(RpcFault::BadParameter,
                                QStringLiteral("There is no clinic %1.").arg(call.text(0)));
    const auto protocol = DoseProtocols(call.store()).forClinic(clinic->ien);
    if (!protocol)
        return RpcAnswer::lines({});
    QStringList lines{QStringList{QStringLiteral("PROTOCOL"), withoutCarets(protocol->name),
                                  PatientCalls::shortDate(protocol->reviewed)}
                          .join(u'^')};
    for (const DoseProtocolBand &band : protocol->bands) {
        QStringList pieces{QStringLiteral("BAND")};
        if (band.upTo)
            pieces << QString(band.upTo->end) << QString::number(band.upTo->offset)
                   << QString::number(band.upTo->inclusive ? 1 : 0);
        else
            pieces << QString() << QString() << QString();
        pieces << QString::number(band.changePercent) << QString::number(band.omitDoses)
               << (band.recheckDays ? QString::number(*band.recheckDays) : QString())
               << withoutCarets(band.advice);
        lines << pieces.join(u'^');
    }
    return RpcAnswer::lines(lines);
}

} // namespace

void registerQxamdoseProtocolHandlers(RpcRegistry &registry) {
    registry.add("QXAMDOSE PROTOCOL", clinicProtocol);
}
