// Filing a progress note: the note's lines as the server takes them, the visit it belongs to, the
// fields set on it afterwards, and how the answers of the note calls are read.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One subscripted entry of a list parameter.
struct TNoteEntry {
    QString subscript;
    QString value;
    bool operator==(const TNoteEntry &) const = default;
};

// "TEXT",n,0 for line n (from 1), each line cleaned of tabs and control characters.
QList<TNoteEntry> NoteTextEntries(const QStringList &editorLines);
// Location;date and time;type.
QString NoteVisitString(const QString &EncounterLocation, const QString &EncounterDateTime,
                        const QString &EncounterType);
// "DQN UPDATE RECORD": the author and the expected cosigner.
QList<TNoteEntry> CosignerFields(const QString &ProviderIEN, const QString &CosignerIEN);
// "DQN UPDATE RECORD": the visit's location, set when the note is filed.
QList<TNoteEntry> FilingLocationFields(const QString &EncounterLocation);

// "DQN CREATE RECORD": the new note's identifier, a positive whole number; none when the server
// answered anything else (its reason, an error text).
std::optional<QString> CreatedNoteIen(const QString &answer);
// The server's reason why no note was created, for the user.
QString NoteCreationRefusal(const QString &answer);
// "DQN UPDATE RECORD": piece 1 a whole number above 0.
bool NoteUpdated(const QString &answer);
// "DQN DELETE RECORD": the reason when piece 1 is "1" (refused).
std::optional<QString> NoteDeletionRefusal(const QString &firstLine);

// The text "QXWTPP GETCOS" starts the list from while a name is typed: the letters upper-cased
// less the last two, so the list shows a little before what was typed.
QString CosignerSearchText(const QString &typed);
// An identifier that names a person: not empty, "0" or "-1".
bool NamesPerson(const QString &CosignerIEN);
// Whether local lab orders need an ordering provider chosen, from the keys the user holds.
bool OrderNeedsProvider(bool holdsQxes, bool holdsQxelse, bool holdsProvider);
