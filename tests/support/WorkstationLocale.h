// Runs a test under a workstation locale, such as one that writes decimals with a comma, and puts
// the program's default locale back afterwards.
#pragma once

#include <QLocale>

class WorkstationLocale {
public:
    explicit WorkstationLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~WorkstationLocale() { QLocale::setDefault(previous); }
    WorkstationLocale(const WorkstationLocale &) = delete;
    WorkstationLocale &operator=(const WorkstationLocale &) = delete;

    // A workstation that writes "2,5" and groups thousands with a point.
    static QLocale decimalComma() { return QLocale(QLocale::German, QLocale::Germany); }

private:
    const QLocale previous;
};
