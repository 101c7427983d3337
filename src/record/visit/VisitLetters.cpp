// The patient letters of the "Exit" page: what the letter shows is gathered from the visit, the
// banner and the pages, the letter's text is kept as the visit's patient instructions, and the
// report is run; the dosing calendar alone or as the letter's next page.
#include "VisitLetters.h"

#include "Clock.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "LetterBoxes.h"
#include "LetterPrinting.h"
#include "NewEntryPage.h"
#include "NoteEditorGroup.h"
#include "PatientBanner.h"
#include "QXCtrls.h"
#include "ReportEngine.h"

TVisitLetters::TVisitLetters(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs,
                             QObject *parent)
    : TVisitStepBase(visit, pages, dialogs, parent) {
    TLetterBoxes *letters = Pages.ExitPage->LetterBoxes();
    letters->CurrentTabletStrength = [this] { return Pages.NewEntryPage->TabletStrengthText(); };
    letters->PrintCompletedVisitLetter = [this](const QString &letterText, const QString &closingSentence) {
        return PrintCompletedVisitLetter(letterText, closingSentence);
    };
    letters->PrintMissedAppointmentLetter = [this](QDate missedDate, const QString &instructions) {
        return PrintMissedAppointmentLetter(missedDate, instructions);
    };
    letters->SetCalendarWithLetter(CalendarWithLetterChosen());
    connect(letters, &TLetterBoxes::calendarWithLetterChosen, this, &RememberCalendarWithLetter);
    connect(letters, &TLetterBoxes::calendarWanted, this, &TVisitLetters::PrintDosingCalendar);
}

TLetterSnapshot TVisitLetters::LetterSnapshot() const {
    TLetterSnapshot shown;
    shown.clinic = Params;
    shown.LetterName = Session.LetterName;
    shown.ProviderName = Session.ProviderName;
    shown.lastInrValue = VisitSession.Inr.value;
    shown.lastInrDate = VisitSession.Inr.date;
    shown.address = Pages.Banner->ShownAddress();
    shown.today = Clock::today();
    shown.nextDraw = Pages.ExitPage->NextDraw();
    shown.UseAppointmentTime = Visit.UseAppointmentTime;
    shown.appointmentTime = Pages.ExitPage->PickedTime();
    const TNewEntryPage::TDosingTexts dosing = Pages.NewEntryPage->DosingTexts();
    shown.tabletStrength = dosing.strengthShown;
    shown.dayTablets = dosing.dayTablets;
    shown.dayMilligrams = dosing.dayMilligrams;
    return shown;
}

TDosingCalendar TVisitLetters::VisitCalendar(const TLetterSnapshot &shown) const {
    TDosingCalendarVisit visit;
    visit.visitDate = shown.today;
    visit.nextDraw = shown.nextDraw;
    visit.dayTablets = shown.dayTablets;
    visit.pillStrength = Pages.NewEntryPage->PillStrength();
    ApplyLetterInstruction(visit, Pages.ExitPage->LetterBoxes()->ComposedInstruction());
    return DosingCalendar(visit);
}

bool TVisitLetters::PrintCompletedVisitLetter(const QString &letterText, const QString &closingSentence) {
    Visit.PatientInstructions = {letterText};
    TLetterSnapshot shown = LetterSnapshot();
    shown.letterText = letterText;
    shown.closingSentence = closingSentence;
    // A new engine for every letter: no field of an earlier letter (or clinic) can reach this one.
    TReportEngine engine(Pages.ExitPage->window());
    const QString pdfName = LetterPdfName(QStringLiteral("Visit letter"), Session.PatientName, shown.today);
    if (Pages.ExitPage->LetterBoxes()->CalendarWithLetter())
        return RunLetterWithCalendar(engine, CompletedVisitLetter(shown),
                                     DosingCalendarLetter(shown, VisitCalendar(shown)), pdfName);
    return RunLetterReport(engine, CompletedVisitLetter(shown), pdfName);
}

void TVisitLetters::PrintDosingCalendar() {
    const TLetterSnapshot shown = LetterSnapshot();
    TReportEngine engine(Pages.ExitPage->window());
    // A failure has been told by the engine, naming the file or printer; the letter stays as it was.
    RunLetterReport(engine, DosingCalendarLetter(shown, VisitCalendar(shown)),
                    LetterPdfName(QStringLiteral("Dosing calendar"), Session.PatientName, shown.today));
}

bool TVisitLetters::PrintMissedAppointmentLetter(QDate missedDate, const QString &instructions) {
    // The visit is a missed appointment from here on, whether or not the letter is printed.
    Visit.ShowCode = 3;
    Visit.PatientInstructions = {instructions};
    TLetterSnapshot shown = LetterSnapshot();
    shown.missedDate = missedDate;
    shown.instructionLines = instructions.split(QStringLiteral("\r\n"));
    TReportEngine engine(Pages.ExitPage->window());
    return RunLetterReport(
        engine, MissedAppointmentLetter(shown),
        LetterPdfName(QStringLiteral("Missed appointment letter"), Session.PatientName, shown.today));
}
