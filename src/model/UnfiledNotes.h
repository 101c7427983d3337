// The user's notes of a patient that were created on the server and never filed (their visit's
// filing did not finish), offered at the next start to be signed, edited or deleted.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TUnfiledNote {
    QString NoteIEN;
    QString title;
    QString date;
    QString visit; // location;date and time;type, as the note was created
    QStringList lines;
    bool operator==(const TUnfiledNote &) const = default;
};

// "QXAMNOTE UNFILED": "NOTE^identifier^title^date^visit" heads each note and "TEXT^" lines follow with
// its text; lines before the first heading, and notes without an identifier, are not taken.
QList<TUnfiledNote> UnfiledNotesFromLines(const QStringList &lines);

// Whether a server error says the procedure is not there at all: an older server, from which the
// tool then simply asks nothing.
bool NamesUnknownProcedure(const QString &errorText);

// The list's line for a note: its title and the day it was written.
QString UnfiledNoteCaption(const TUnfiledNote &note);

// The location the note is filed with: its visit's, else the clinic's for visits without data.
QString UnfiledNoteLocation(const TUnfiledNote &note, const QString &NoDataLocation);
