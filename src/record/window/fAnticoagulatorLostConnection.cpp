// A lost connection ends the session wherever it is found; before the window closes the user hears
// what was not filed and may save what was typed (the note and the visit's values) to a file.
#include "fAnticoagulator.h"

#include "LabOrders.h"
#include "VisitCompletion.h"

#include "Clock.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "MessageBox.h"
#include "NoteEditorGroup.h"
#include "PatientBanner.h"
#include "PreferencesPage.h"
#include "QXNet.h"
#include "UnfiledWork.h"
#include "VisitFilingLines.h"
#include "WorkstationFormats.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>

// Gathers what is still unfiled, tells the user, offers to save it and closes the window. The
// pages and VisitSession are read first, while they still hold the visit. close() comes last
// because it runs CloseSession, which skips the lock release and the note filing once the
// connection is lost and then ends the session.
void TfrmAnticoagulate::ConnectionLostAction() {
    const QString noteText = ExitPage->NoteEditor()->NoteText();
    TUnfiledWork work;
    work.visit = !VisitSession.Progress.Done(TVisitStep::VisitFiled);
    work.visitDate = VisitSession.Session.EntryDate;
    work.noteUnsigned = NoteLeftUnsigned(VisitSession.Progress, VisitSession.NoteIEN);
    // Typed text counts only while no NoteIEN is held. The trim keeps an editor with nothing but
    // blanks or line breaks from being reported.
    work.noteNotSent = VisitSession.NoteIEN.isEmpty() && !noteText.trimmed().isEmpty();
    if (LabOrdersDue(VisitSession.Progress, VisitSession.Session.SaveMode, Orders->Wanted())) {
        if (ExitPage->InrOrderWanted())
            work.orders << QStringLiteral("INR");
        // A discharged patient's CBC is left out of the list even when its box is still set.
        if (ExitPage->CbcOrderWanted() && !PreferencesPage->Discharged())
            work.orders << QStringLiteral("CBC");
    }
    // An empty message means nothing was left unfiled: the && then skips the box and the window
    // just closes. The typed values are collected only after a Yes.
    const QString message = UnfiledWorkMessage(work);
    if (!message.isEmpty() &&
        ShowMessageBox(message, QStringLiteral("Work Not Filed"),
                       MessageFlags::YesNo | MessageFlags::IconWarning) == MessageButton::Yes)
        SaveTypedWork(TypedWorkText(VisitSession.Session.PatientName, TypedVisitValues(), noteText));
    close();
}

// Takes the values from the record Completion builds for filing rather than from the controls, and
// pairs each with a label in the order the saved text should list them.
TVisitValues TfrmAnticoagulate::TypedVisitValues() const {
    const TVisitFiling visit = Completion->VisitToFile();
    // Index 0 is Sunday, in step with DayMilligrams: day 1 gives the label "Monday (mg)" and the
    // entry at index 1.
    static const char *const days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
    TVisitValues values{{QStringLiteral("Entry date"), visit.EntryDate},
                        {QStringLiteral("INR"), visit.BannerInrValue + u' ' + visit.BannerInrDate}};
    if (visit.OutsideLabEntered)
        values << qMakePair(QStringLiteral("Outside lab"),
                            visit.OutsideLabLocation + QStringLiteral(", INR ") + visit.OutsideInr +
                                QStringLiteral(" of ") + WorkstationFormats::shortDate(visit.OutsideLabDate));
    values << qMakePair(QStringLiteral("Tablet strength (mg)"), visit.PillStrength);
    // value() gives an empty entry when the list holds fewer than seven days, where plain indexing
    // would run past its end.
    for (int day = 0; day < 7; ++day)
        values << qMakePair(QString::fromLatin1(days[day]) + QStringLiteral(" (mg)"),
                            visit.DayMilligrams.value(day));
    values << qMakePair(QStringLiteral("Weekly dose (mg)"), visit.MilligramTotal)
           << qMakePair(QStringLiteral("Next draw"), WorkstationFormats::shortDate(visit.NextDraw))
           << qMakePair(QStringLiteral("Patient notice"), visit.PatientNotice)
           << qMakePair(QStringLiteral("Indication"), visit.IndicationText)
           << qMakePair(QStringLiteral("INR goal"), visit.InrGoal)
           << qMakePair(QStringLiteral("Comments"), visit.Comments.join(u'\n'));
    return values;
}

void TfrmAnticoagulate::SaveTypedWork(const QString &text) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString proposed = QStringLiteral("Not filed - ") + VisitSession.Session.PatientName.simplified() +
                       QStringLiteral(" - ") + Clock::today().toString(QStringLiteral("yyyy-MM-dd")) +
                       QStringLiteral(".txt");
    // A name kept as "LAST,FIRST" becomes "LAST FIRST" in the proposed file name.
    proposed.replace(u',', u' ');
    QString path = QDir(folder).filePath(proposed);
    // Until it is written or the user gives up: the text exists nowhere else.
    for (;;) {
        // The choice is stored back in path, so after a failed write the dialog opens at that file
        // again and not at the proposed name.
        path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Typed Work"), path,
                                            QStringLiteral("Text files (*.txt)"));
        // Cancelling the dialog gives an empty path, and the text is given up without another
        // question.
        if (path.isEmpty())
            return;
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure
        // leaves an existing file of that name as it was. The chain stops at the first step that
        // fails, and the box below shows that step's error.
        if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit())
            return;
        if (ShowMessageBox(QStringLiteral("The typed work could not be written to ") + path +
                               QStringLiteral(": ") + file.errorString() +
                               QStringLiteral(".\r\nChoose another file?"),
                           QStringLiteral("Typed Work Not Saved"),
                           MessageFlags::YesNo | MessageFlags::IconError) != MessageButton::Yes)
            return;
    }
}
