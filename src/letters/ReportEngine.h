// The report engine the letters run through: a site's report file, its fields set by name, and
// one report run to the printer, a preview or a PDF file. Whatever goes wrong with the file is
// shown to the user here ("Report Error"); nothing prints from a file that could not be read.
#pragma once

#include "ReportFile.h"
#include "ReportPainter.h"

#include <QMap>
#include <QString>

#include <optional>

class QWidget;

enum class TReportDestination { Printer, Preview, PdfFile };

class TReportEngine {
public:
    // Dialogs and messages are shown over `window`.
    explicit TReportEngine(QWidget *window);

    void SetProjectFile(const QString &path);
    // Reads and checks the whole file; false after its message.
    bool Open();
    void ClearFields();
    // A field the report does not place is kept and never printed, as a report engine does.
    void SetField(const QString &name, const QString &text);
    // The days a calendar element draws; ClearFields keeps them.
    void SetCalendar(const std::optional<TDosingCalendar> &calendar);
    // Asks where to ("Output Options") and runs the reports there, one after the other in one
    // output, each from a new page; false when a report could not run or reach its printer or file
    // (after a message naming it) or the user cancelled. `pdfName` is the file name a PDF is
    // proposed under.
    bool Execute(const QStringList &reportNames, const QString &pdfName);
    // Runs the reports to a PDF file without asking.
    bool WritePdf(const QStringList &reportNames, const QString &path);
    bool WritePdf(const QString &reportName, const QString &path) {
        return WritePdf(QStringList{reportName}, path);
    }
    void Close();

private:
    // The report, or nothing after its message.
    std::optional<TReport> ReportNamed(const QString &reportName) const;
    std::optional<QList<TReport>> ReportsNamed(const QStringList &reportNames) const;
    void ShowError(const QString &text) const;
    bool Print(const QList<TReport> &reports) const;
    bool Preview(const QList<TReport> &reports) const;

    QWidget *window;
    QString projectFile;
    std::optional<TReportFile> project;
    TReportContent content;
};
