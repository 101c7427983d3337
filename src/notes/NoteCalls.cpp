/*
 * Wraps the server calls around a progress note in typed functions. Single answers come back
 * through CallRpcValue and are compared, passed to a reader or returned as they are; answers of
 * several lines are taken from the shared broker directly after CallRpc.
 */
#include "NoteCalls.h"

#include "QXNet.h"
#include "Trpcb.h"

namespace {

TNamedList namedList(const QList<TNoteEntry> &entries) {
    TNamedList list;
    list.reserve(entries.size());
    for (const TNoteEntry &entry : entries)
        list.append({entry.subscript, entry.value});
    return list;
}

} // namespace

bool SignatureCodeValid(const QString &code) {
    // Only an answer of exactly "1" is a yes here and in the other yes/no calls; an empty answer
    // counts as no.
    return CallRpcValue(QStringLiteral("QXAM SIGCHECK"), {code}) == QLatin1String("1");
}

QString CreateNoteRecord(const QString &PatientIEN, const QString &NoteTitle, const QStringList &lines,
                         const QString &visit) {
    // Parameters go by position: the three empty strings keep the places between the title and the
    // text, and must stay even though they carry nothing.
    CallRpc(QStringLiteral("DQN CREATE RECORD"), {PatientIEN, NoteTitle, QString(), QString(), QString(),
                                                  namedList(NoteTextEntries(lines)), visit});
    return SharedBroker()->Results().join(u'\n');
}

bool NoteRequiresCosigner(const QString &NoteTitle, const QString &ProviderIEN) {
    return CallRpcValue(QStringLiteral("DQN REQUIRES COSIGNATURE"), {NoteTitle, 0, ProviderIEN}) ==
           QLatin1String("1");
}

bool UserHoldsKey(const QString &key) {
    return CallRpcValue(QStringLiteral("QXWU HASKEY"), {key}) == QLatin1String("1");
}

QString DefaultCosigner() {
    return CallRpcValue(QStringLiteral("QXWTPP GETDCOS"));
}

QStringList CosignerCandidates(const QString &startText) {
    CallRpc(QStringLiteral("QXWTPP GETCOS"), {startText, 1, QString()});
    return SharedBroker()->Results();
}

bool UpdateNoteRecord(const QString &NoteIEN, const QList<TNoteEntry> &fields) {
    return NoteUpdated(CallRpcValue(QStringLiteral("DQN UPDATE RECORD"), {NoteIEN, namedList(fields)}));
}

QString SignNoteRecord(const QString &NoteIEN, const QString &scrambledCode) {
    return CallRpcValue(QStringLiteral("DQN SIGN RECORD"), {NoteIEN, scrambledCode});
}

std::optional<QString> DeleteNoteRecord(const QString &NoteIEN) {
    return NoteDeletionRefusal(CallRpcValue(QStringLiteral("DQN DELETE RECORD"), {NoteIEN}));
}

QList<TUnfiledNote> FetchUnfiledNotes(const QString &PatientIEN) {
    try {
        CallRpc(QStringLiteral("QXAMNOTE UNFILED"), {PatientIEN});
    } catch (const EBrokerError &error) {
        // Only an unknown procedure is turned into an empty list; everything else is thrown on
        // unchanged, so a failed call is not mistaken for a patient without unfiled notes.
        if (NamesUnknownProcedure(error.Message))
            return {};
        throw;
    }
    return UnfiledNotesFromLines(SharedBroker()->Results());
}
