#include "NoteCalls.h"

#include "QXNet.h"
#include "Trpcb.h"

namespace {

// A call whose parameter `listSlot` is a list with the given subscripts, which the one-line call
// form cannot express (it numbers list entries 1, 2, ...).
QStringList CallWithEntries(const QString &rpcName, const TRpcArgs &args, int listSlot,
                            const QList<TNoteEntry> &entries) {
    SetParam(rpcName, args);
    TParamRecord &list = SharedBroker()->Param()[listSlot];
    list.PType = TParamType::list;
    for (const TNoteEntry &entry : entries)
        list.Mult.Set(entry.subscript, entry.value);
    SwitchContext(BaseContext());
    CallBroker();
    return SharedBroker()->Results();
}

QString firstLine(const QStringList &lines) {
    return lines.isEmpty() ? QString() : lines.first();
}

} // namespace

bool SignatureCodeValid(const QString &code) {
    return CallRpcValue(QStringLiteral("QXAM SIGCHECK"), {code}) == QLatin1String("1");
}

QString CreateNoteRecord(const QString &PatientIEN, const QString &NoteTitle, const QStringList &lines,
                         const QString &visit) {
    const TRpcArgs args{PatientIEN, NoteTitle, QString(), QString(), QString(), QStringList(), visit};
    return CallWithEntries(QStringLiteral("DQN CREATE RECORD"), args, 5, NoteTextEntries(lines)).join(u'\n');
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
    return NoteUpdated(
        firstLine(CallWithEntries(QStringLiteral("DQN UPDATE RECORD"), {NoteIEN, QStringList()}, 1, fields)));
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
        if (NamesUnknownProcedure(error.Message))
            return {};
        throw;
    }
    return UnfiledNotesFromLines(SharedBroker()->Results());
}
