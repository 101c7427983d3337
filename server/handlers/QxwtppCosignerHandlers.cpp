// Choosing a cosigner: the user's usual one, and the people to choose from in name order.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "Session.h"
#include "store/Notes.h"
#include "store/Users.h"

namespace {

// One page of the list; the tool asks again from a later name as the user types on.
constexpr int pageSize = 44;

RpcAnswer defaultCosigner(RpcCall &call) {
    const auto duz = Notes(call.store()).defaultCosigner(call.session.duz);
    if (!duz)
        return RpcAnswer::value(QString());
    return RpcAnswer::value(QString::number(*duz) + u'^' + PatientCalls::userName(call.store(), *duz));
}

// Parameters: the start text, the direction (1, forward), unused. One line a person:
// number^name^title.
RpcAnswer cosigners(RpcCall &call) {
    QStringList lines;
    for (const UserRecord &user : Users(call.store()).byNameFrom(call.text(0).toUpper(), pageSize))
        lines << QString::number(user.duz) + u'^' + user.name + u'^' + user.title;
    return RpcAnswer::lines(lines);
}

} // namespace

void registerQxwtppCosignerHandlers(RpcRegistry &registry) {
    registry.add("QXWTPP GETDCOS", defaultCosigner);
    registry.add("QXWTPP GETCOS", cosigners);
}
