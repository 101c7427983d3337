// The patient letters of the "Exit" page's letter boxes: the completed-visit and the
// missed-appointment letter and the patient's dosing calendar, each printed, previewed or saved
// through the report engine.
#pragma once

#include "LetterFields.h"
#include "VisitStepBase.h"

#include <QDate>

class TVisitLetters : public TVisitStepBase {
    Q_OBJECT
public:
    TVisitLetters(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs, QObject *parent);

    // What the letters quote, as the visit and the pages stand now.
    TLetterSnapshot LetterSnapshot() const;

private:
    // False when the letter did not go out (a failure told, or cancelled).
    bool PrintCompletedVisitLetter(const QString &letterText, const QString &closingSentence);
    bool PrintMissedAppointmentLetter(QDate missedDate, const QString &instructions);
    void PrintDosingCalendar();
    // The days from today to the next draw as the visit's new schedule and the letter's first days
    // have them.
    TDosingCalendar VisitCalendar(const TLetterSnapshot &shown) const;
};
