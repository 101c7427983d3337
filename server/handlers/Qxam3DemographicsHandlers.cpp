// The patient's address and phones as the record application holds them.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "store/Patients.h"

namespace {

// The address kinds as the record application numbers its fields.
const QString permanentAddress = QStringLiteral(".111");
const QString temporaryAddress = QStringLiteral(".121");

std::optional<PatientRecord> patientOf(RpcCall &call) {
    const auto ien = PatientCalls::patientIen(call.text(0));
    return ien ? Patients(call.store()).patient(*ien) : std::nullopt;
}

// street 1^street 2^street 3^city^state^zip^bad-address flag^address kind: the temporary address
// while it is in force, else the permanent one.
RpcAnswer address(RpcCall &call) {
    const auto p = patientOf(call);
    if (!p)
        return RpcAnswer::value({});
    const bool temporary = p->temporaryAddressOn(call.today());
    const PostalAddress &a = temporary ? p->temporaryAddress : p->address;
    return RpcAnswer::value(QStringList{a.street1, a.street2, a.street3, a.city, a.state, a.zip,
                                        p->badAddress ? "1" : "0",
                                        temporary ? temporaryAddress : permanentAddress}
                                .join(u'^'));
}

// home phone^work phone.
RpcAnswer phones(RpcCall &call) {
    const auto p = patientOf(call);
    return RpcAnswer::value(p ? p->homePhone + u'^' + p->workPhone : QString());
}

} // namespace

void registerQxam3DemographicsHandlers(RpcRegistry &registry) {
    registry.add("QXAM3 PTADR", address);
    registry.add("QXAM3 PTFONE", phones);
}
