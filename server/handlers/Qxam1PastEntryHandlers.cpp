// Corrections of past flowsheet entries: "QXAM1 LOG" changes or deletes an entry, keeping every
// earlier version with the session's user and the time.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "Session.h"
#include "store/FlowsheetHistory.h"

#include "WorkstationFormats.h"

#include <QHash>

namespace {

// The last comment line the tool writes when the user deletes the whole entry.
bool endsWithDeletionLine(const QStringList &comments) {
    return !comments.isEmpty() && comments.last().startsWith(QLatin1String("Entry deleted by: "));
}

// The comment lines "8" onwards, as many as "7" counts; none when a line is missing.
std::optional<QStringList> commentLines(const QHash<QString, QString> &values) {
    bool numeric = false;
    const int count = values.value("7").trimmed().toInt(&numeric);
    if (!numeric || count < 0)
        return std::nullopt;
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const QString subscript = QString::number(8 + i);
        if (!values.contains(subscript))
            return std::nullopt;
        lines << values.value(subscript);
    }
    return lines;
}

// A piece of the flowsheet's header line may not hold the header's own delimiter, and no line may
// break the flowsheet's lines.
std::optional<QString> unsafeText(const QString &inr, const QString &notice, const QString &weeklyDose,
                                  const QStringList &comments) {
    for (const auto &[name, text] :
         {std::pair{"INR", inr}, {"patient notice", notice}, {"weekly dose", weeklyDose}})
        if (text.contains(u'^'))
            return QStringLiteral("The %1 may not contain \"^\".").arg(QLatin1String(name));
    for (const QString &line : comments)
        if (line.contains(u'\r') || line.contains(u'\n'))
            return QStringLiteral("A comment line may not contain a line break.");
    return std::nullopt;
}

// "QXAM1 LOG": list subscripts 0 the patient, 1 the entry number, 2 the INR date (short date), 3
// INR, 4 patient notice, 5 weekly dose, 6 the tool's user (not trusted: the session's user is the
// one recorded), 7 the number of comment lines, 8 on the lines; literal 2 "0" removes the entry's
// complications. Empty INR, notice and weekly dose with the deletion line as the last comment
// deletes the entry. "1", or "0^" + why nothing was changed.
RpcAnswer logEntryChange(RpcCall &call) {
    QHash<QString, QString> values;
    for (const RpcEntry &entry : call.list(0))
        values.insert(entry.subscript, entry.value);
    const auto ien = PatientCalls::patientIen(values.value("0"));
    if (!ien)
        return RpcAnswer::notFiled(QStringLiteral("The change names no patient."));
    if (const auto refusal = PatientCalls::chartLockRefusal(call, *ien))
        return *refusal;
    const auto entryNumber = PatientCalls::patientIen(values.value("1"));
    FlowsheetHistory history(call.store());
    if (!entryNumber || history.entryPatient(*entryNumber) != ien)
        return RpcAnswer::notFiled(
            QStringLiteral("The flowsheet entry %1 no longer exists; nothing was changed.")
                .arg(values.value("1")));
    // The visit in progress is completed or cancelled as a visit; changed here, the next start
    // would restore an older entry in its place.
    if (history.inProgress(*entryNumber))
        return RpcAnswer::notFiled(
            QStringLiteral("The flowsheet entry %1 is a visit saved to be completed; complete it first.")
                .arg(*entryNumber));
    const auto comments = commentLines(values);
    if (!comments)
        return RpcAnswer::notFiled(
            QStringLiteral("The comment lines did not all arrive; nothing was changed."));

    EntryCorrection correction;
    correction.inr = values.value("3");
    correction.patientNotice = values.value("4");
    correction.weeklyDose = values.value("5");
    correction.comments = *comments;
    correction.removeComplications = call.text(1) == QLatin1String("0");
    if (const auto problem =
            unsafeText(correction.inr, correction.patientNotice, correction.weeklyDose, correction.comments))
        return RpcAnswer::notFiled(*problem);

    if (correction.inr.isEmpty() && correction.patientNotice.isEmpty() && correction.weeklyDose.isEmpty() &&
        endsWithDeletionLine(correction.comments)) {
        history.remove(*entryNumber, call.session.duz, call.now());
        return RpcAnswer::filed();
    }
    const auto date = WorkstationFormats::parseShortDate(values.value("2"));
    if (!date)
        return RpcAnswer::notFiled(QStringLiteral("The INR date %1 is not a date.").arg(values.value("2")));
    if (*date > call.today())
        return RpcAnswer::notFiled(QStringLiteral("The INR date %1 is after today.").arg(values.value("2")));
    correction.inrDate = *date;
    history.correct(*entryNumber, correction, call.session.duz, call.now());
    return RpcAnswer::filed();
}

} // namespace

void registerQxam1PastEntryHandlers(RpcRegistry &registry) {
    registry.add("QXAM1 LOG", logEntryChange, {.effect = RpcEffect::Files});
}
