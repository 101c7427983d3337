// The patient letters of the "Exit" page: the window gathers what the letter shows from the
// banner and the pages, keeps the letter's text as the visit's patient instructions and runs the
// report.
#include "fAnticoagulator.h"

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

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>

void TfrmAnticoagulate::ConnectLetters() {
    TLetterBoxes *letters = ExitPage->LetterBoxes();
    letters->CurrentTabletStrength = [this] { return InformationPage->NewEntry()->TabletStrengthText(); };
    letters->PrintCompletedVisitLetter = [this](const QString &letterText, const QString &closingSentence) {
        return PrintCompletedVisitLetter(letterText, closingSentence);
    };
    letters->PrintMissedAppointmentLetter = [this](QDate missedDate, const QString &instructions) {
        return PrintMissedAppointmentLetter(missedDate, instructions);
    };
}

TLetterSnapshot TfrmAnticoagulate::LetterSnapshot() const {
    TLetterSnapshot shown;
    shown.clinic = VisitSession.Params;
    shown.LetterName = VisitSession.Session.LetterName;
    shown.ProviderName = VisitSession.Session.ProviderName;
    shown.lastInrValue = VisitSession.Inr.value;
    shown.lastInrDate = VisitSession.Inr.date;
    shown.address = Banner->ShownAddress();
    shown.today = Clock::today();
    shown.nextDraw = ExitPage->NextDraw();
    shown.UseAppointmentTime = VisitSession.Visit.UseAppointmentTime;
    shown.appointmentTime = ExitPage->PickedTime();
    const TNewEntryPage::TDosingTexts dosing = InformationPage->NewEntry()->DosingTexts();
    shown.tabletStrength = dosing.strengthShown;
    shown.dayTablets = dosing.dayTablets;
    shown.dayMilligrams = dosing.dayMilligrams;
    return shown;
}

bool TfrmAnticoagulate::PrintCompletedVisitLetter(const QString &letterText, const QString &closingSentence) {
    VisitSession.Visit.PatientInstructions = {letterText};
    TLetterSnapshot shown = LetterSnapshot();
    shown.letterText = letterText;
    shown.closingSentence = closingSentence;
    // A new engine for every letter: no field of an earlier letter (or clinic) can reach this one.
    TReportEngine engine(this);
    return RunLetterReport(
        engine, CompletedVisitLetter(shown),
        LetterPdfName(QStringLiteral("Visit letter"), VisitSession.Session.PatientName, shown.today));
}

bool TfrmAnticoagulate::PrintMissedAppointmentLetter(QDate missedDate, const QString &instructions) {
    // The visit is a missed appointment from here on, whether or not the letter is printed.
    VisitSession.Visit.ShowCode = 3;
    VisitSession.Visit.PatientInstructions = {instructions};
    TLetterSnapshot shown = LetterSnapshot();
    shown.missedDate = missedDate;
    shown.instructionLines = instructions.split(QStringLiteral("\r\n"));
    TReportEngine engine(this);
    return RunLetterReport(engine, MissedAppointmentLetter(shown),
                           LetterPdfName(QStringLiteral("Missed appointment letter"),
                                         VisitSession.Session.PatientName, shown.today));
}
