// The time at the head of each line of the server's log: UTC as Qt::ISODateWithMs writes it
// ("2026-12-22T13:56:53.367Z"), made without Qt's general formatter, which took a tenth of a
// busy server's time.
#pragma once

#include <QString>

QString logStamp(qint64 msSinceEpoch);
