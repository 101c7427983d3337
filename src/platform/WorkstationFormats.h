// The workstation's date, time and number formats. Every window and the reference server's
// parsing use these, so what the tool sends is what the server reads. The short date is
// fixed-width because the server's current date is read as the first eight characters of a piece.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace WorkstationFormats {

// "MM/dd/yy" unless the machine-wide value "ShortDateFormat" of "Software\Tarsa\Anticoag" says otherwise.
QString shortDateFormat();
inline QString longDateFormat() {
    return QStringLiteral("dddd, MMMM d, yyyy");
}
inline QString longTimeFormat() {
    return QStringLiteral("h:mm:ss AP");
}
constexpr QChar decimalSeparator() {
    return u'.';
}
constexpr QChar thousandsSeparator() {
    return u',';
}

QString shortDate(QDate date);
QString longDate(QDate date);
QString longTime(QTime time);

// Reads a date in the short date form; days and months may have one or two digits and the year
// two or four. A two-digit year is taken from the hundred years that run from 80 years before
// today to 19 years after it.
std::optional<QDate> parseShortDate(const QString &text);
// The same for a piece of a longer text, read where it lies.
std::optional<QDate> parseShortDate(QStringView text);

// The year of a two-digit year in that window around today.
int windowedYear(int twoDigitYear);

// A decimal number in the workstation's format, blanks around it allowed, no thousands separators.
std::optional<double> parseNumber(QStringView text);

} // namespace WorkstationFormats
