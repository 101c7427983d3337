#include "UnfiledNotes.h"

#include "QXFn.h"

QList<TUnfiledNote> UnfiledNotesFromLines(const QStringList &lines) {
    QList<TUnfiledNote> notes;
    bool taking = false;
    for (const QString &line : lines) {
        const QString kind = Piece(line, u'^', 1);
        if (kind == QLatin1String("NOTE")) {
            const QString ien = Piece(line, u'^', 2).trimmed();
            taking = !ien.isEmpty();
            if (taking)
                notes.append({ien, Piece(line, u'^', 3), Piece(line, u'^', 4), Piece(line, u'^', 5), {}});
        } else if (kind == QLatin1String("TEXT") && taking) {
            // The line is everything after the mark, carets and all.
            notes.last().lines.append(line.mid(5));
        }
    }
    return notes;
}

bool NamesUnknownProcedure(const QString &errorText) {
    // Our server: "Remote procedure X does not exist on this server."; the classic broker:
    // "Remote Procedure 'X' doesn't exist on the server."
    return errorText.contains(QLatin1String("remote procedure"), Qt::CaseInsensitive) &&
           (errorText.contains(QLatin1String("does not exist"), Qt::CaseInsensitive) ||
            errorText.contains(QLatin1String("doesn't exist"), Qt::CaseInsensitive));
}

QString UnfiledNoteCaption(const TUnfiledNote &note) {
    return note.date.isEmpty() ? note.title : note.title + QStringLiteral(" of ") + note.date;
}

QString UnfiledNoteLocation(const TUnfiledNote &note, const QString &NoDataLocation) {
    const QString location = Piece(note.visit, u';', 1).trimmed();
    return location.isEmpty() ? NoDataLocation : location;
}
