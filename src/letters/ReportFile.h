// The site's report files: named letter layouts read from a small JSON format of ours
// (docs/report-files.md), checked whole when read so that a mistake shows before anything prints.
#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

enum class TReportAlignment { Left, Center, Right, Justify };

struct TReportFont {
    QString family;
    double size = 11; // points
    bool bold = false;
    bool italic = false;
};

// Fixed text with "{Name}" where a field's text goes.
struct TReportTableCell {
    QString text;
    QString tabletsField; // the field whose tablet count is drawn above the text, or empty
};

struct TReportTable {
    QStringList header;
    QList<QList<TReportTableCell>> rows;
    double border = 0.5; // points
};

// The dosing calendar: weeks as rows from Sunday to Saturday, a cell per day with its date, its
// tablets as a number and as a picture in the strength's colour, its milligrams and its marks.
struct TReportCalendar {
    QStringList weekdays{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    double rowHeight = 34; // millimetres
    double dateSize = 15;  // points
    double countSize = 22; // points
    double border = 0.75;  // points
    // Above the weeks of every page after the first (a page that comes apart from the first still
    // says whose it is), with fields as a text block's.
    QString continued;
    // The colour of the tablets of a strength (mg); a strength the site has not coloured is drawn
    // as an outline.
    QMap<double, QColor> colours;
};

struct TReportBlock {
    std::variant<QString, TReportTable, TReportCalendar> content;
    TReportFont font;
    TReportAlignment alignment = TReportAlignment::Left;
    // Millimetres from the paper's edges; a block without a top follows the one before it.
    std::optional<double> top;
    std::optional<double> left;
    std::optional<double> width;
    double above = 0; // millimetres of space before a block that follows
};

struct TReportMargins {
    double left = 20, top = 15, right = 20, bottom = 15; // millimetres
};

struct TReport {
    QString pageSize = QStringLiteral("Letter"); // Letter, Legal or A4
    TReportMargins margins;
    QStringList fields;
    QList<TReportBlock> blocks;
};

struct TReportFile {
    QMap<QString, TReport> reports;
};

// What is wrong with a report file, said so that the person who keeps it can fix it.
struct TReportFileError {
    QString text;
};

std::variant<TReportFile, TReportFileError> ReadReportFile(const QString &path);
std::variant<TReportFile, TReportFileError> ParseReportFile(const QByteArray &json, const QString &path);

// The field names a text places, in order.
QStringList PlacedFields(const QString &text);
// The text with every "{Name}" replaced by its field's value. A line that places fields, holds
// nothing else and whose fields are all empty is left out, so an address closes up.
QString FillFields(const QString &text, const QMap<QString, QString> &values);
