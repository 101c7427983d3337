/*
 * Prepares a progress note for the server as subscripted entries and joined strings, and reads the
 * answers that come back. One creation answer serves two functions: CreatedNoteIen looks for an
 * identifier in it, and NoteCreationRefusal words the reason when there is none. Mind the opposite
 * senses of piece 1: a number above 0 means an update succeeded, but "1" means a deletion was
 * refused.
 */
#include "NoteFiling.h"

#include "QXFn.h"

QList<TNoteEntry> NoteTextEntries(const QStringList &editorLines) {
    QList<TNoteEntry> entries;
    for (qsizetype i = 0; i < editorLines.size(); ++i)
        entries.append({QStringLiteral("\"TEXT\",%1,0").arg(i + 1), FilteredText(editorLines[i], 8)});
    return entries;
}

QString NoteVisitString(const QString &EncounterLocation, const QString &EncounterDateTime,
                        const QString &EncounterType) {
    return EncounterLocation + u';' + EncounterDateTime + u';' + EncounterType;
}

QList<TNoteEntry> CosignerFields(const QString &ProviderIEN, const QString &CosignerIEN) {
    return {{QStringLiteral("(1202)"), ProviderIEN}, {QStringLiteral("(1208)"), CosignerIEN}};
}

QList<TNoteEntry> FilingLocationFields(const QString &EncounterLocation) {
    return {{QStringLiteral("(1205)"), EncounterLocation}, {QStringLiteral("(1211)"), EncounterLocation}};
}

std::optional<QString> CreatedNoteIen(const QString &answer) {
    const QString text = answer.trimmed();
    bool whole = false;
    const qlonglong ien = text.toLongLong(&whole);
    // toLongLong() accepts a leading plus sign, so "+12" has to be turned away separately.
    if (!whole || ien <= 0 || text.startsWith(u'+'))
        return std::nullopt;
    // Writing the number back drops leading zeros: "0045" becomes "45".
    return QString::number(ien);
}

QString NoteCreationRefusal(const QString &answer) {
    // "0^reason" is how our server refuses; an older one may send only its text.
    const QString reason = answer.startsWith(QLatin1String("0^")) ? answer.mid(2) : answer;
    // "0^Record locked" gives "Record locked", while a bare "0^" or a blank answer gets the stock
    // sentence so that the user never sees an empty message.
    return reason.trimmed().isEmpty() ? QStringLiteral("The server did not create the note.") : reason;
}

bool NoteUpdated(const QString &answer) {
    // A piece that is not a number converts to 0 and so counts as not updated.
    return Piece(answer, u'^', 1).trimmed().toLongLong() > 0;
}

std::optional<QString> NoteDeletionRefusal(const QString &firstLine) {
    if (Piece(firstLine, u'^', 1) != QLatin1String("1"))
        return std::nullopt;
    return Piece(firstLine, u'^', 2);
}

QString CosignerSearchText(const QString &typed) {
    // "Smith" gives "SMI"; one or two characters give an empty text.
    return typed.size() <= 2 ? QString() : typed.left(typed.size() - 2).toUpper();
}

bool NamesPerson(const QString &CosignerIEN) {
    return !CosignerIEN.isEmpty() && CosignerIEN != QLatin1String("0") && CosignerIEN != QLatin1String("-1");
}

bool OrderNeedsProvider(bool holdsQxes, bool holdsQxelse, bool holdsProvider) {
    // No provider has to be chosen with holdsQxes alone, or with holdsQxelse and holdsProvider
    // together; holdsQxelse without holdsProvider is not enough.
    return !holdsQxes && (!holdsQxelse || !holdsProvider);
}
