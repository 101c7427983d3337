// The sign-on's own remote calls: a procedure with literal parameters, its result lines back. The
// sign-on sequence and the verify-code change call the server before the call layer is in use.
#pragma once

#include <QStringList>

class TRPCBroker;

QStringList CallWithLiterals(TRPCBroker &broker, const QString &procedure, const QStringList &literals = {});
