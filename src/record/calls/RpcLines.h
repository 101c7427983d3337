// A call whose whole answer is read as lines, for the calls files of the main window.
#pragma once

#include "QXNetArgs.h"

#include <QStringList>

QStringList CallRpcLines(const QString &rpcName, const TRpcArgs &args = {});
