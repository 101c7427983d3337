// Reading a PDF back as its reader would: the text of each page and each word with its place, as
// pdftotext finds them, and the cells of a calendar printed a week to a row.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct PdfWord {
    QString text;
    double x = 0, y = 0, right = 0;
    int page = 0; // from 1
    double centre() const { return (x + right) / 2; }
};

// The text of every page, laid out as printed.
QStringList PdfPages(const QString &path);
QList<PdfWord> PdfWords(const QString &path);

// The date of a calendar cell as it is printed: "Dec 22", two words side by side.
std::optional<PdfWord> CalendarDateWord(const QList<PdfWord> &words, QDate date);
// What a cell holds under its date: the words within half a column of the date's centre and
// above the next week's dates, in reading order.
QString CalendarCellText(const QList<PdfWord> &words, const PdfWord &date, double column, double row);
