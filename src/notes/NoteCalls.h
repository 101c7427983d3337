// The calls that file a progress note and choose its cosigner, each read by its answer's reader.
#pragma once

#include "NoteFiling.h"
#include "UnfiledNotes.h"

#include <QString>
#include <QStringList>

// "QXAM SIGCHECK": the code as typed is the user's signature code.
bool SignatureCodeValid(const QString &code);
// "DQN CREATE RECORD": the server's whole answer, read by CreatedNoteIen.
QString CreateNoteRecord(const QString &PatientIEN, const QString &NoteTitle, const QStringList &lines,
                         const QString &visit);
// "DQN REQUIRES COSIGNATURE".
bool NoteRequiresCosigner(const QString &NoteTitle, const QString &ProviderIEN);
// "QXWU HASKEY".
bool UserHoldsKey(const QString &key);
// "QXWTPP GETDCOS": "identifier^name", or empty when the user has no default cosigner.
QString DefaultCosigner();
// "QXWTPP GETCOS": people from the start text on, "identifier^name^more".
QStringList CosignerCandidates(const QString &startText);
// "DQN UPDATE RECORD": whether the server took the fields.
bool UpdateNoteRecord(const QString &NoteIEN, const QList<TNoteEntry> &fields);
// "DQN SIGN RECORD" with the code already scrambled; the answer is read like a filing's.
QString SignNoteRecord(const QString &NoteIEN, const QString &scrambledCode);
// "DQN DELETE RECORD": the reason when the server refused.
std::optional<QString> DeleteNoteRecord(const QString &NoteIEN);
// "QXAMNOTE UNFILED": the signed-on user's notes of the patient that were never filed. A server
// without the procedure has none to offer; its other errors are the caller's.
QList<TUnfiledNote> FetchUnfiledNotes(const QString &PatientIEN);
