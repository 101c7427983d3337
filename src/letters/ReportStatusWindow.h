// The "Report Status" window a report shows while it runs: which page it is generating or
// printing, so that a long run to a slow printer does not look like a hung program.
#pragma once

#include <QWidget>

class QLabel;

class TReportStatusWindow : public QWidget {
    Q_OBJECT
public:
    // `format` holds %p where the page number goes ("Printing page %p").
    TReportStatusWindow(const QString &format, QWidget *owner);

    void ShowPage(int page);

    QLabel *lblReportStatus;

private:
    QString format;
};
