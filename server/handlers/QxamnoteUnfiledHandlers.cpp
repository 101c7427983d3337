// The signed-on user's notes of a patient that were created and never filed (a visit whose
// filing did not finish, such as after a lost connection), so that the next start can offer them
// to be signed, edited or deleted instead of leaving them unsigned for good.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RpcRegistry.h"
#include "Session.h"
#include "store/Notes.h"

namespace {

// Parameter: the patient. For each such note, oldest first, "NOTE^" note ^ title ^ the day it was
// created ^ its visit (location;date and time;type), then one "TEXT^" line per line of its text. A note is
// filed when its visit's location is set, as completing the visit or the closing question do; a note saved on
// purpose without a signature has been filed and is not listed.
RpcAnswer unfiledNotes(RpcCall &call) {
    const auto patient = PatientCalls::patientIen(call.text(0));
    if (!patient)
        return RpcAnswer::error(RpcFault::BadParameter,
                                QStringLiteral("There is no patient %1.").arg(call.text(0)));
    QStringList lines;
    for (const NoteRecord &note : Notes(call.store()).forPatient(*patient)) {
        if (note.authorDuz != call.session.duz || note.status != QLatin1String("unsigned") ||
            !note.location.isEmpty())
            continue;
        QString title = note.title, visit = note.visit;
        title.replace(u'^', u' ');
        visit.replace(u'^', u' ');
        lines << QStringList{QStringLiteral("NOTE"), QString::number(note.ien), title,
                             PatientCalls::shortDate(note.created.date()), visit}
                     .join(u'^');
        for (const QString &text : note.lines)
            lines << QStringLiteral("TEXT^") + text;
    }
    return RpcAnswer::lines(lines);
}

} // namespace

void registerQxamnoteUnfiledHandlers(RpcRegistry &registry) {
    registry.add("QXAMNOTE UNFILED", unfiledNotes);
}
