// Correcting or deleting a past flowsheet entry, or removing its complications: the next-draw line
// kept apart while the comments are edited, the audit lines that say who changed what and when,
// and the "QXAM1 LOG" list that sends the change.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The entry's comments as the edit panel shows them, and the line that closes them again.
struct TNextDrawSplit {
    QStringList comments;
    QString nextDrawLine; // empty when none is kept
};

// Splits off the next-draw line by the first word of the last lines: a last line beginning with
// "Next" or "Missed" is kept; after an "Edited" line, the line before it when that begins so;
// any other last line is kept as "Next draw: " + the line. An empty last line (an earlier edit
// that kept none) is dropped and nothing kept, and the lone "none" of an entry without comments
// is no line at all.
TNextDrawSplit SplitNextDrawLine(const QStringList &commentLines);

// The edit panel when "&OK" applies the change.
struct TEntryEdit {
    QString PatientIEN;
    QString EntryNumber;
    QDate Date;            // dtpEdit
    QString Inr;           // edtEditINR
    QString PatientNotice; // edtPN
    QString WeeklyDose;    // edtTWD
    QString ProviderIEN;
    QString ProviderShortName;
    QStringList Comments; // memEDIT
    QString KeptNextDrawLine;
    bool DeleteEntry = false;         // "&Delete Entire Entry"
    bool RemoveComplications = false; // "&Remove Complication(s)"
    QDateTime Now;
};

// The lines "&OK" adds below the comments.
QStringList AuditLines(const TEntryEdit &edit);

// The comments as filed and as the row keeps them afterwards: the panel's lines and the audit lines.
QStringList EditedComments(const TEntryEdit &edit);

// The first parameter of "QXAM1 LOG": subscripts "0" to "7", then one per comment line.
QList<QPair<QString, QString>> EditLogSubscripts(const TEntryEdit &edit);
// The second: "0" removes the entry's complications.
QString EditLogComplicationParameter(const TEntryEdit &edit);
