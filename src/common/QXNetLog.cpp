/*
 * Keeps the latest calls in a bounded list, oldest first, and writes them out as text.
 * LoggedParamLines runs when a call is recorded, so a signature code is masked before the entry
 * exists; the remaining lines are put together by LoggedCallLines each time Load asks for an
 * entry.
 */
#include "QXNetLog.h"

namespace {

// The same length for every value, so the log does not tell how long the code was.
const QString Mask = QStringLiteral("********");

QString kindWord(TParamType kind) {
    switch (kind) {
    case TParamType::literal:
        return QStringLiteral("literal");
    case TParamType::reference:
        return QStringLiteral("reference");
    case TParamType::list:
        return QStringLiteral("list");
    case TParamType::global:
        return QStringLiteral("global");
    case TParamType::empty:
        return QStringLiteral("empty");
    case TParamType::stream:
        return QStringLiteral("stream");
    case TParamType::undefined:
        break;
    }
    return QStringLiteral("undefined");
}

// Which literal (counted from 1) carries a signature code; 0 for every literal, -1 for none.
int maskedLiteral(const QString &rpcName) {
    // Letter case is ignored, so a differently typed name is masked as well.
    if (rpcName.compare(QLatin1String("QXAM SIGCHECK"), Qt::CaseInsensitive) == 0)
        return 0;
    if (rpcName.compare(QLatin1String("DQN SIGN RECORD"), Qt::CaseInsensitive) == 0)
        return 2;
    return -1;
}

QString twoDigits(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

QStringList LoggedParamLines(const QString &rpcName, const TParams &params) {
    const int masked = maskedLiteral(rpcName);
    QStringList lines;
    int literals = 0;
    for (int i = 0; i < params.Count(); ++i) {
        const TParamRecord *param = params.Slot(i);
        // An unfilled slot still gets a line, which keeps the lines in step with the parameter
        // positions.
        if (!param) {
            lines << kindWord(TParamType::undefined) + u'\t';
            continue;
        }
        QString value = param->Value;
        if (param->PType == TParamType::literal) {
            // Literals are counted, not slots: for "DQN SIGN RECORD" with a list, a literal and
            // another literal, the mask falls on the third slot.
            ++literals;
            if (masked == 0 || masked == literals)
                value = Mask;
        }
        lines << kindWord(param->PType) + u'\t' + value;
        if (param->PType == TParamType::list || param->PType == TParamType::global) {
            for (int p = 0; p < param->Mult.Count(); ++p) {
                const QString subscript = param->Mult.Subscript(p);
                // The leading tab sets entries apart from parameters: entry 1 with the value "a"
                // reads "(1)=a" after the tab.
                lines << QStringLiteral("\t(") + subscript + QStringLiteral(")=") +
                             param->Mult.Get(subscript);
            }
        }
    }
    return lines;
}

QStringList LoggedCallLines(const TLoggedCall &call) {
    QStringList lines{call.rpcName, QStringLiteral("Ran at:") + LogTimeOfDay(call.ranAt.toLocalTime().time()),
                      QStringLiteral("Run time:") + LogDuration(call.runMilliseconds)};
    if (call.context)
        lines << QStringLiteral("Context: ") + *call.context;
    // With their titles, the 66 and 65 dashes make both rules 73 characters wide.
    lines << QStringLiteral(" ") << QStringLiteral("Params ") + QString(66, u'-');
    lines << call.paramLines;
    lines << QStringLiteral(" ") << QStringLiteral("Results ") + QString(65, u'-');
    lines << call.results;
    return lines;
}

QString LogTimeOfDay(QTime time) {
    // Hours 0 and 12 both show as 12: 00:30 gives "12:30:00.0 a", and 13:05:09 with 7 ms gives
    // "01:05:09.7 p".
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return twoDigits(hour12) + u':' + twoDigits(time.minute()) + u':' + twoDigits(time.second()) + u'.' +
           QString::number(time.msec()) + u' ' + (time.hour() < 12 ? u'a' : u'p');
}

QString LogDuration(qint64 milliseconds) {
    // Negative times count as 0, and the hours start again after 24: 3723045 ms gives
    // "01:02:03.45", 25 hours give "01:00:00.0".
    const qint64 ms = qMax<qint64>(milliseconds, 0);
    return twoDigits(int(ms / 3600000 % 24)) + u':' + twoDigits(int(ms / 60000 % 60)) + u':' +
           twoDigits(int(ms / 1000 % 60)) + u'.' + QString::number(ms % 1000);
}

void TCallLog::SetCapacity(int capacity) {
    if (capacity > 0)
        FCapacity = capacity;
}

bool TCallLog::Load(int index, QStringList &lines) const {
    if (index < 0 || index >= FEntries.size())
        return false;
    lines = LoggedCallLines(FEntries[index]);
    return true;
}

void TCallLog::Add(TLoggedCall entry) {
    // Removes several entries after the capacity was lowered: with 100 entries and a capacity of
    // 10, 91 go and the new one makes 10.
    while (!FEntries.isEmpty() && FEntries.size() >= FCapacity)
        FEntries.removeFirst();
    FEntries.append(std::move(entry));
}
