/*
 * Asks in a modal dialog where a letter is to go and turns the ticked radio button into a
 * destination, or into nothing when the dialog is not accepted.
 */
#include "ReportOutputDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The parent given here owns the button, but the caller still has to add it to a layout.
QRadioButton *choice(const QString &caption, const char *name, const QString &accessibleName,
                     QWidget *parent) {
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(accessibleName);
    return button;
}

} // namespace

std::optional<TReportDestination> AskReportDestination(QWidget *parent) {
    // The dialog is on the stack and owns its widgets, directly or through the group box, so they
    // all go with it on return.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmReportOutput"));
    dialog.setWindowTitle(QStringLiteral("Output Options"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *group = new QGroupBox(QStringLiteral("Send the letter to"), &dialog);
    auto *options = new QVBoxLayout(group);
    auto *printer =
        choice(QStringLiteral("&Printer"), "rbPrinter", QStringLiteral("Print the letter"), group);
    auto *preview =
        choice(QStringLiteral("Pre&view"), "rbPreview", QStringLiteral("Preview the letter"), group);
    auto *pdf = choice(QStringLiteral("Save as P&DF file"), "rbPdf",
                       QStringLiteral("Save the letter as a PDF file"), group);
    // Radio buttons with the same parent exclude one another, so choosing another one clears this
    // default.
    printer->setChecked(true);
    options->addWidget(printer);
    options->addWidget(preview);
    options->addWidget(pdf);
    layout->addWidget(group);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("bbxOutput"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Escape and the window's close button end here too, whatever button is ticked.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    if (preview->isChecked())
        return TReportDestination::Preview;
    if (pdf->isChecked())
        return TReportDestination::PdfFile;
    // One of the three is ticked at all times, so neither preview nor PDF means the printer.
    return TReportDestination::Printer;
}
