// The workstation's date, time and number formats, and the record's own form of numbers. The
// windows and the reference server read and write dates alike, so what the tool sends is what the
// server reads; the short date is fixed-width because the server's current date is read as the
// first eight characters of a piece.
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
// The separators the user types and reads: the machine's number format unless the machine-wide
// values "DecimalSeparator" and "ThousandSeparator" of "Software\Tarsa\Anticoag" say otherwise.
// The thousands separator is never the decimal one.
QChar decimalSeparator();
QChar thousandsSeparator();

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

// A number as the user typed it with the workstation's decimal separator, blanks around it
// allowed, no thousands separators.
std::optional<double> parseTypedNumber(QStringView text);

} // namespace WorkstationFormats

// Numbers as the server answers and stores them: a point before the decimals whatever the
// workstation, so that workstations with different formats file the same values and read each
// other's. The pages and the banner convert at what they show; everything past them keeps this
// form.
namespace RecordNumbers {

inline constexpr QChar decimalPoint = u'.';

// A decimal number in the record's form, blanks around it allowed, no thousands separators.
std::optional<double> parse(QStringView text);
// The whole part of such a number, for a field the record keeps as an int; a number beyond an
// int's range counts as no number, as text that holds none does.
std::optional<int> wholePart(std::optional<double> value);

// A number the record holds as the workstation shows it ("2.5" is "2,5" with a decimal comma);
// text that holds no decimal point stays as it is.
QString toWorkstation(QString recordText);
// A number as the workstation shows it in the record's form: thousands separators dropped and the
// decimal separator made a point ("1.234,5" with a decimal comma is "1234.5").
QString fromWorkstation(QString shownText);
// Text typed in a box that filters no keys, in the record's form: only the decimal separator is
// made a point, the rest left as typed for the server to judge, so that a stray separator never
// turns "2,5" into 25.
QString fromTyped(QString typedText);

} // namespace RecordNumbers
