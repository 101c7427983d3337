// What a lost connection leaves unfiled: the message that names it, and the text of what the user
// typed, which the user may save to a file before the program ends.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TUnfiledWork {
    bool visit = false;        // the flowsheet entry of this visit
    QString visitDate;         // as the screen shows it
    bool noteUnsigned = false; // created on the server, neither signed nor deleted
    bool noteNotSent = false;  // typed in the editor, never created on the server
    QStringList orders;        // the local lab orders asked for and not placed ("INR", "CBC")
};

// The values of the visit as entered, label and value, in the order they are written.
using TVisitValues = QList<QPair<QString, QString>>;

// Names each thing not filed and asks whether to save what was typed; empty when nothing is left
// unfiled and nothing was typed.
QString UnfiledWorkMessage(const TUnfiledWork &work);

// The saved file: the patient, the visit's values and the note's lines, with line breaks of the
// workstation's text files.
QString TypedWorkText(const QString &patientName, const TVisitValues &visit, const QString &noteText);
