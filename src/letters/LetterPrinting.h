// Running a patient letter through the report engine: its report file, its fields, its report.
#pragma once

#include "LetterFields.h"

#include <QDate>
#include <QString>

class TReportEngine;

// The file name a letter is proposed to be saved under: what it is, for whom and when, with
// nothing a file system refuses.
QString LetterPdfName(const QString &letter, const QString &patientName, QDate date);

// Sets the project file, opens it, sets every field and runs the report, then closes; false when
// the file could not be used, the output failed (the user has been told which file or printer) or
// the user cancelled.
bool RunLetterReport(TReportEngine &engine, const TLetterReport &letter, const QString &pdfName);

// The letter with its dosing calendar as the next page, in one output: one preview, one print
// job, one PDF file. Both are reports of the letter's project file.
bool RunLetterWithCalendar(TReportEngine &engine, const TLetterReport &letter, const TLetterReport &calendar,
                           const QString &pdfName);

// "Print the calendar with the letter", kept for the person at this workstation from one visit to
// the next; off until chosen.
bool CalendarWithLetterChosen();
void RememberCalendarWithLetter(bool chosen);
