// Progress notes: created unsigned under a patient, a title and a visit, given an author, a
// cosigner and a location, signed with the author's signature code, or marked deleted while
// still unsigned.
#include "Handlers.h"

#include "PatientProcedures.h"
#include "RLQHash.h"
#include "RpcRegistry.h"
#include "Session.h"
#include "store/AnticoagFile.h"
#include "store/Notes.h"
#include "store/Patients.h"
#include "store/Users.h"

#include <QMap>
#include <QRegularExpression>

namespace {

// The note's lines in the order of their numbers, from entries subscripted "TEXT",n,0.
std::optional<QStringList> noteLines(const QList<RpcEntry> &entries) {
    static const QRegularExpression textLine(QStringLiteral("^\"TEXT\",(\\d{1,6}),0$"));
    QMap<int, QString> byNumber;
    for (const RpcEntry &entry : entries) {
        const auto match = textLine.match(entry.subscript);
        if (!match.hasMatch())
            return std::nullopt;
        byNumber.insert(match.captured(1).toInt(), entry.value);
    }
    return byNumber.values();
}

// A filing of a note may only be made by its author or its cosigner, and not once it is deleted.
std::variant<NoteRecord, RpcAnswer> ownNote(RpcCall &call, const QString &ienText) {
    const auto ien = PatientCalls::patientIen(ienText);
    const auto note = ien ? Notes(call.store()).note(*ien) : std::nullopt;
    if (!note)
        return RpcAnswer::notFiled(QStringLiteral("There is no note %1.").arg(ienText));
    if (note->authorDuz != call.session.duz && note->cosignerDuz != call.session.duz)
        return RpcAnswer::notFiled(QStringLiteral("Only the note's author or cosigner may change it."));
    if (note->status == QLatin1String("deleted"))
        return RpcAnswer::notFiled(QStringLiteral("This note has been deleted."));
    return *note;
}

std::optional<qint64> existingUser(RpcCall &call, const QString &text) {
    const auto duz = PatientCalls::patientIen(text);
    return duz && Users(call.store()).user(*duz) ? duz : std::nullopt;
}

// Parameters: patient, title, three unused, the text as "TEXT",n,0 entries, the visit. The answer
// is the new note's number, or "0^" and the reason nothing was created.
RpcAnswer createRecord(RpcCall &call) {
    const auto patient = PatientCalls::patientIen(call.text(0));
    if (!patient || !Patients(call.store()).patient(*patient))
        return RpcAnswer::notFiled(QStringLiteral("There is no patient %1.").arg(call.text(0)));
    const QString title = call.text(1).trimmed();
    if (title.isEmpty())
        return RpcAnswer::notFiled(QStringLiteral("The note has no title."));
    // A patient new to the clinic has no chart to lock yet.
    if (AnticoagFile(call.store()).enrolled(*patient))
        if (auto refusal = PatientCalls::chartLockRefusal(call, *patient))
            return *refusal;
    const auto lines = noteLines(call.list(5));
    if (!lines)
        return RpcAnswer::notFiled(QStringLiteral("The note's text is not in \"TEXT\",line,0 entries."));
    if (lines->isEmpty())
        return RpcAnswer::notFiled(QStringLiteral("The note has no text."));
    NoteRecord note;
    note.patientIen = *patient;
    note.title = title;
    note.visit = call.text(6);
    note.authorDuz = call.session.duz;
    note.created = call.now();
    note.lines = *lines;
    return RpcAnswer::value(QString::number(Notes(call.store()).create(note)));
}

// Fields by number in parentheses: 1202 author, 1208 expected cosigner, 1205 and 1211 the visit's
// location; "TEXT",n,0 entries replace the whole text. The answer is the note's number when the
// fields were taken.
RpcAnswer updateRecord(RpcCall &call) {
    auto found = ownNote(call, call.text(0));
    if (auto *refusal = std::get_if<RpcAnswer>(&found))
        return *refusal;
    const NoteRecord &note = std::get<NoteRecord>(found);
    if (note.status == QLatin1String("signed"))
        return RpcAnswer::notFiled(QStringLiteral("A signed note cannot be changed."));
    NoteChange change;
    QList<RpcEntry> textEntries;
    for (const RpcEntry &field : call.list(1)) {
        if (field.subscript.startsWith(QLatin1String("\"TEXT\","))) {
            textEntries << field;
        } else if (field.subscript == QLatin1String("(1202)") || field.subscript == QLatin1String("(1208)")) {
            const auto duz = existingUser(call, field.value);
            if (!duz)
                return RpcAnswer::notFiled(QStringLiteral("There is no user %1.").arg(field.value));
            (field.subscript == QLatin1String("(1202)") ? change.authorDuz : change.cosignerDuz) = *duz;
        } else if (field.subscript == QLatin1String("(1205)") || field.subscript == QLatin1String("(1211)")) {
            change.location = field.value;
        } else {
            return RpcAnswer::notFiled(QStringLiteral("A note has no field %1.").arg(field.subscript));
        }
    }
    if (!textEntries.isEmpty()) {
        change.lines = noteLines(textEntries);
        if (!change.lines)
            return RpcAnswer::notFiled(QStringLiteral("The note's text is not in \"TEXT\",line,0 entries."));
    }
    Notes(call.store()).change(note.ien, change, call.session.duz, call.now());
    return RpcAnswer::value(QString::number(note.ien));
}

// The code comes scrambled and is checked again here. An empty code leaves the note unsigned, as
// the user chose when saving it without a signature.
RpcAnswer signRecord(RpcCall &call) {
    auto found = ownNote(call, call.text(0));
    if (auto *refusal = std::get_if<RpcAnswer>(&found))
        return *refusal;
    const NoteRecord &note = std::get<NoteRecord>(found);
    if (note.status == QLatin1String("signed"))
        return RpcAnswer::notFiled(QStringLiteral("This note is already signed."));
    if (call.text(1).isEmpty())
        return RpcAnswer::filed();
    if (!Users(call.store()).signatureCodeMatches(call.session.duz, UnscrambleText(call.text(1))))
        return RpcAnswer::notFiled(
            QStringLiteral("The signature code is not correct; the note was not signed."));
    NoteChange change;
    change.status = QStringLiteral("signed");
    change.signedAt = call.now();
    Notes(call.store()).change(note.ien, change, call.session.duz, call.now());
    return RpcAnswer::filed();
}

// "0" deleted (kept, marked deleted); "1^" and the reason when it may not be.
RpcAnswer deleteRecord(RpcCall &call) {
    auto found = ownNote(call, call.text(0));
    if (auto *refusal = std::get_if<RpcAnswer>(&found))
        return RpcAnswer::value(QStringLiteral("1^") + refusal->text().mid(2));
    const NoteRecord &note = std::get<NoteRecord>(found);
    if (note.status == QLatin1String("signed"))
        return RpcAnswer::value(QStringLiteral("1^A signed note cannot be deleted."));
    NoteChange change;
    change.status = QStringLiteral("deleted");
    Notes(call.store()).change(note.ien, change, call.session.duz, call.now());
    return RpcAnswer::value(QStringLiteral("0"));
}

// Parameters: the title, 0, the author ("" for the signed-on user). "1" when notes of this title
// by users of the author's kind need a cosigner.
RpcAnswer requiresCosignature(RpcCall &call) {
    const auto duz =
        call.text(2).isEmpty() ? std::optional(call.session.duz) : existingUser(call, call.text(2));
    const auto user = duz ? Users(call.store()).user(*duz) : std::nullopt;
    if (!user)
        return RpcAnswer::error(RpcFault::NoSuchRecord,
                                QStringLiteral("There is no user %1.").arg(call.text(2)));
    return RpcAnswer::value(Notes(call.store()).cosignerRequired(call.text(0).trimmed(), user->title) ? "1"
                                                                                                      : "0");
}

} // namespace

void registerDqnNoteHandlers(RpcRegistry &registry) {
    const RpcRule files{RpcAccess::InContext, RpcEffect::Files};
    registry.add("DQN CREATE RECORD", createRecord, files);
    registry.add("DQN UPDATE RECORD", updateRecord, files);
    registry.add("DQN SIGN RECORD", signRecord, files);
    registry.add("DQN DELETE RECORD", deleteRecord, files);
    registry.add("DQN REQUIRES COSIGNATURE", requiresCosignature);
}
