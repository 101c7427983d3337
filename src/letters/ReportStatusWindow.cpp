/*
 * Shows the progress of a running report in a small tool window whose one label is rewritten page
 * by page. The constructor builds the label once, and ShowPage fills in the number and brings the
 * window up at the first page.
 */
#include "ReportStatusWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

TReportStatusWindow::TReportStatusWindow(const QString &format, QWidget *owner)
    : QWidget(owner, Qt::Tool), format(format) {
    setObjectName(QStringLiteral("TReportStatusWindow"));
    setWindowTitle(QStringLiteral("Report Status"));
    lblReportStatus = new QLabel(this);
    lblReportStatus->setObjectName(QStringLiteral("lblReportStatus"));
    lblReportStatus->setAccessibleDescription(QStringLiteral("Report status"));
    lblReportStatus->setMinimumWidth(220);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblReportStatus);
}

void TReportStatusWindow::ShowPage(int page) {
    // Works on a copy, because replace() changes the string in place and the next page needs the
    // %p again.
    QString text = format;
    lblReportStatus->setText(text.replace(QLatin1String("%p"), QString::number(page)));
    if (!isVisible())
        show();
    // The run blocks the event loop; the window is painted now or not at all.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
