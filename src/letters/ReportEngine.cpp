/*
 * Keeps an open report file together with the fields and calendar to fill it with, and sends the
 * chosen reports to a printer, a preview or a PDF file. The order is SetProjectFile, Open, the
 * content, Execute, Close; names are looked up in the open file, so executing without one ends in
 * an error message. The three outputs differ in how they get their printer and all paint through
 * PaintReports, which takes the reports as one job.
 */
#include "ReportEngine.h"

#include "MessageBox.h"
#include "ReportOutputDialog.h"
#include "ReportStatusWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace {

const QString PrintJobTitle = QStringLiteral("ReportPrinter Report");

// Names where the output was to go: the file when the printer writes one, else the printer.
QString OutputFailure(const QPrinter &printer) {
    if (!printer.outputFileName().isEmpty())
        return QStringLiteral("The report could not be written to ") + printer.outputFileName() + u'.';
    return QStringLiteral("The report could not be printed on ") + printer.printerName() + u'.';
}

} // namespace

TReportEngine::TReportEngine(QWidget *window) : window(window) {}

// Drops the report file read before, so Open must follow before anything can be executed.
void TReportEngine::SetProjectFile(const QString &path) {
    projectFile = path;
    project.reset();
}

bool TReportEngine::Open() {
    auto read = ReadReportFile(projectFile);
    if (const auto *error = std::get_if<TReportFileError>(&read)) {
        ShowError(error->text);
        return false;
    }
    project = std::get<TReportFile>(std::move(read));
    return true;
}

// Leaves the calendar alone; that changes only through SetCalendar.
void TReportEngine::ClearFields() {
    content.fields.clear();
}

void TReportEngine::SetField(const QString &name, const QString &text) {
    content.fields.insert(name, text);
}

void TReportEngine::SetCalendar(const std::optional<TDosingCalendar> &calendar) {
    content.calendar = calendar;
}

// The path, fields and calendar survive, so a later Open reads the same file again and earlier
// fields still apply unless they are cleared.
void TReportEngine::Close() {
    project.reset();
}

std::optional<TReport> TReportEngine::ReportNamed(const QString &reportName) const {
    if (!project) {
        ShowError(QStringLiteral("The report file ") + projectFile + QStringLiteral(" is not open."));
        return std::nullopt;
    }
    if (!project->reports.contains(reportName)) {
        ShowError(projectFile + QStringLiteral(" has no report named \"") + reportName +
                  QStringLiteral("\"; it has ") + project->reports.keys().join(QStringLiteral(", ")) + u'.');
        return std::nullopt;
    }
    return project->reports.value(reportName);
}

// All or nothing: one unknown name fails the whole list after its message, and an empty list fails
// without one. A result therefore holds at least one report, which the callers rely on when they
// take the first.
std::optional<QList<TReport>> TReportEngine::ReportsNamed(const QStringList &reportNames) const {
    QList<TReport> reports;
    for (const QString &name : reportNames) {
        auto report = ReportNamed(name);
        if (!report)
            return std::nullopt;
        reports << *report;
    }
    if (reports.isEmpty())
        return std::nullopt;
    return reports;
}

void TReportEngine::ShowError(const QString &text) const {
    ShowMessageBox(text, QStringLiteral("Report Error"), MessageFlags::Ok | MessageFlags::IconError);
}

bool TReportEngine::Execute(const QStringList &reportNames, const QString &pdfName) {
    // Looked up before the user is asked anything, so a wrong name is reported without a dialog to
    // answer first.
    const auto reports = ReportsNamed(reportNames);
    if (!reports)
        return false;
    const auto destination = AskReportDestination(window);
    if (!destination)
        return false;
    switch (*destination) {
    case TReportDestination::Printer:
        return Print(*reports);
    case TReportDestination::Preview:
        return Preview(*reports);
    case TReportDestination::PdfFile:
        break;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path =
        QFileDialog::getSaveFileName(window, QStringLiteral("Save as PDF"), QDir(folder).filePath(pdfName),
                                     QStringLiteral("PDF files (*.pdf)"));
    // The path is empty when the user cancels. WritePdf looks the names up again, as it takes
    // names and not reports.
    return !path.isEmpty() && WritePdf(reportNames, path);
}

bool TReportEngine::WritePdf(const QStringList &reportNames, const QString &path) {
    const auto reports = ReportsNamed(reportNames);
    if (!reports)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(PrintJobTitle);
    // The printer is set up once, from the first report, even when several reports follow in the
    // same output.
    SetUpPrinterForReport(reports->first(), &printer);
    TReportStatusWindow status(QStringLiteral("Generating page %p"), window);
    if (!PaintReports(*reports, content, &printer, [&status](int page) { status.ShowPage(page); })) {
        // Closed first, so that the progress window does not stay up beside the error message.
        status.close();
        ShowError(OutputFailure(printer));
        return false;
    }
    return true;
}

bool TReportEngine::Print(const QList<TReport> &reports) const {
    // Without a printer the print dialog would offer nothing to print on.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        ShowError(QStringLiteral("No printer is set up on this computer, so the report was not printed. "
                                 "Choose \"Save as PDF file\" to keep it as a file."));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(PrintJobTitle);
    // Done before the dialog opens, so the dialog starts from the report's settings and the user's
    // changes there come last.
    SetUpPrinterForReport(reports.first(), &printer);
    QPrintDialog dialog(&printer, window);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TReportStatusWindow status(QStringLiteral("Printing page %p"), window);
    if (!PaintReports(reports, content, &printer, [&status](int page) { status.ShowPage(page); })) {
        status.close();
        ShowError(OutputFailure(printer));
        return false;
    }
    return true;
}

bool TReportEngine::Preview(const QList<TReport> &reports) const {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(PrintJobTitle);
    SetUpPrinterForReport(reports.first(), &printer);
    QPrintPreviewDialog preview(&printer, window);
    // The preview does not tell whether anything was printed: closing it without printing also
    // counts as success.
    preview.setWindowTitle(QStringLiteral("Report Preview"));
    // The preview paints on screen and, when its own print button is used, on the printer.
    bool painted = true;
    // The signal comes again whenever the preview needs its pages, and for printing, so the flag
    // holds the result of the latest painting. Capturing locals by reference works because exec
    // returns only after the preview has closed.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter *target) {
        TReportStatusWindow status(QStringLiteral("Generating page %p"), &preview);
        painted = PaintReports(reports, content, target, [&status](int page) { status.ShowPage(page); });
    });
    preview.exec();
    // The printer's own state is checked as well, for an error that the painting did not report.
    if (painted && printer.printerState() != QPrinter::Error)
        return true;
    ShowError(OutputFailure(printer));
    return false;
}
