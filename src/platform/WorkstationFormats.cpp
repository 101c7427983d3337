#include "WorkstationFormats.h"

#include "Clock.h"
#include "SettingsStore.h"

#include <QList>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Month and day names in English whatever the machine's locale: the clinic's texts are English.
const QLocale &english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

enum class DateField { Day, Month, Year, Text };

// One run of a short date format: a field of digits, or text that must be there as it is.
struct DatePart {
    DateField field;
    QString text;
};

using DatePattern = QList<DatePart>;

// Turns a format of d, dd, M, MM, yy, yyyy and literal separators into a pattern; other formats
// (month names and the like) give none.
std::optional<DatePattern> patternFor(const QString &format) {
    DatePattern pattern;
    bool day = false, month = false, year = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == u'd' || c == u'M') {
            if (run > 2)
                return std::nullopt;
            pattern.append({c == u'd' ? DateField::Day : DateField::Month, {}});
            (c == u'd' ? day : month) = true;
        } else if (c == u'y') {
            if (run != 2 && run != 4)
                return std::nullopt;
            pattern.append({DateField::Year, {}});
            year = true;
        } else if (c.isLetter()) {
            return std::nullopt;
        } else if (!pattern.isEmpty() && pattern.last().field == DateField::Text) {
            pattern.last().text += format.mid(i, run);
        } else {
            pattern.append({DateField::Text, format.mid(i, run)});
        }
        i += run;
    }
    if (!day || !month || !year)
        return std::nullopt;
    return pattern;
}

// The value of the digits text[from, from + length); -1 unless they are all there and all ASCII
// digits.
int digitsAt(QStringView text, qsizetype from, qsizetype length) {
    if (from + length > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = from; i < from + length; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

struct DateFields {
    int day = 0, month = 0, year = 0;
    qsizetype yearDigits = 0;
};

// Matches the parts from `part` on against the text from `at` on, trying the longer run of digits
// first and the shorter one after it, so that formats without separators ("MMddyy") read too.
bool matchFrom(const DatePattern &pattern, qsizetype part, QStringView text, qsizetype at,
               DateFields &fields) {
    if (part == pattern.size())
        return at == text.size();
    const DatePart &p = pattern[part];
    if (p.field == DateField::Text)
        return text.sliced(at).startsWith(p.text) &&
               matchFrom(pattern, part + 1, text, at + p.text.size(), fields);
    const bool year = p.field == DateField::Year;
    for (const qsizetype length : {year ? 4 : 2, year ? 2 : 1}) {
        const int value = digitsAt(text, at, length);
        if (value < 0)
            continue;
        DateFields tried = fields;
        if (p.field == DateField::Day) {
            tried.day = value;
        } else if (p.field == DateField::Month) {
            tried.month = value;
        } else {
            tried.year = value;
            tried.yearDigits = length;
        }
        if (matchFrom(pattern, part + 1, text, at + length, tried)) {
            fields = tried;
            return true;
        }
    }
    return false;
}

// A format the machine's settings store names, if any.
std::optional<QString> storedFormat(const QString &name) {
    return SettingsStore::readValue(SettingsStore::Store::Machine,
                                    QStringLiteral("Software\\Tarsa\\Anticoag"), name);
}

// The stored format and its pattern, read again only when the settings change: a long history
// formats and reads thousands of dates. One per thread, as the server's workers read dates too.
struct ShortDateSetting {
    std::optional<SettingsStore::Revision> revision;
    QString format;
    std::optional<DatePattern> pattern;
};

const ShortDateSetting &shortDateSetting() {
    thread_local ShortDateSetting setting;
    if (setting.revision && SettingsStore::unchangedSince(*setting.revision))
        return setting;
    SettingsStore::Revision now = SettingsStore::revision();
    const auto stored = storedFormat(QStringLiteral("ShortDateFormat"));
    setting.format = stored && !stored->trimmed().isEmpty() ? stored->trimmed() : QStringLiteral("MM/dd/yy");
    setting.pattern = patternFor(setting.format);
    setting.revision = std::move(now);
    return setting;
}

std::optional<QChar> storedSeparator(const QString &name) {
    const auto stored = storedFormat(name);
    if (!stored || stored->size() != 1 || stored->at(0).isDigit() || stored->at(0) == u'-')
        return std::nullopt;
    return stored->at(0);
}

// A separator of the locale in force; the locale may name one of several characters, which the
// boxes cannot take as one key.
QChar localeSeparator(const QString &separator, QChar fallback) {
    return separator.size() == 1 ? separator.at(0) : fallback;
}

// The separators in force, worked out again only when the settings or the program's default
// locale change: the day boxes ask at every key and the grid at every cell.
struct SeparatorSetting {
    std::optional<SettingsStore::Revision> revision;
    QLocale locale;
    QChar decimal;
    QChar thousands;
};

const SeparatorSetting &separatorSetting() {
    thread_local SeparatorSetting setting;
    const QLocale locale;
    if (setting.revision && SettingsStore::unchangedSince(*setting.revision) && setting.locale == locale)
        return setting;
    SettingsStore::Revision now = SettingsStore::revision();
    setting.decimal = storedSeparator(QStringLiteral("DecimalSeparator"))
                          .value_or(localeSeparator(locale.decimalPoint(), u'.'));
    const QChar thousands = storedSeparator(QStringLiteral("ThousandSeparator"))
                                .value_or(localeSeparator(locale.groupSeparator(), u','));
    setting.thousands = thousands != setting.decimal ? thousands : setting.decimal == u',' ? u'.' : u',';
    setting.locale = locale;
    setting.revision = std::move(now);
    return setting;
}

// Plain decimals ("2.5", "-0.75", "35"), which are nearly all a history holds, read without the
// locale's machinery; nothing when the text is anything else.
std::optional<double> plainDecimal(QStringView text) {
    if (text.isEmpty() || text.size() > 32)
        return std::nullopt;
    char ascii[33];
    qsizetype digits = 0, points = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.')
            ++points;
        else if (c != u'-' || i != 0)
            return std::nullopt;
        ascii[i] = char(c);
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii, ascii + text.size(), value);
    if (error != std::errc() || end != ascii + text.size())
        return std::nullopt;
    return value;
}

} // namespace

QString WorkstationFormats::shortDateFormat() {
    return shortDateSetting().format;
}

QString WorkstationFormats::shortDate(QDate date) {
    return english().toString(date, shortDateFormat());
}

QString WorkstationFormats::longDate(QDate date) {
    return english().toString(date, longDateFormat());
}

QString WorkstationFormats::longTime(QTime time) {
    return english().toString(time, longTimeFormat());
}

int WorkstationFormats::windowedYear(int twoDigitYear) {
    const int thisYear = Clock::today().year();
    int year = thisYear - thisYear % 100 + twoDigitYear;
    if (year > thisYear + 19)
        year -= 100;
    else if (year < thisYear - 80)
        year += 100;
    return year;
}

std::optional<QDate> WorkstationFormats::parseShortDate(const QString &text) {
    return parseShortDate(QStringView(text));
}

std::optional<QDate> WorkstationFormats::parseShortDate(QStringView text) {
    const ShortDateSetting &setting = shortDateSetting();
    const QStringView trimmed = text.trimmed();
    if (!setting.pattern) {
        const QDate date = english().toDate(trimmed.toString(), setting.format);
        return date.isValid() ? std::optional(date) : std::nullopt;
    }
    DateFields fields;
    if (!matchFrom(*setting.pattern, 0, trimmed, 0, fields))
        return std::nullopt;
    const int year = fields.yearDigits == 2 ? windowedYear(fields.year) : fields.year;
    const QDate date(year, fields.month, fields.day);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

QChar WorkstationFormats::decimalSeparator() {
    return separatorSetting().decimal;
}

QChar WorkstationFormats::thousandsSeparator() {
    return separatorSetting().thousands;
}

std::optional<double> WorkstationFormats::parseTypedNumber(QStringView text) {
    const QChar decimal = decimalSeparator();
    if (decimal == RecordNumbers::decimalPoint)
        return RecordNumbers::parse(text);
    // A point on a workstation that writes decimals otherwise is no decimal of this number.
    if (text.contains(RecordNumbers::decimalPoint))
        return std::nullopt;
    return RecordNumbers::parse(text.toString().replace(decimal, RecordNumbers::decimalPoint));
}

QString RecordNumbers::toWorkstation(QString recordText) {
    const QChar separator = WorkstationFormats::decimalSeparator();
    // Most workstations write the record's own point: a long history is shown without a copy.
    if (separator == decimalPoint)
        return recordText;
    return recordText.replace(decimalPoint, separator);
}

QString RecordNumbers::fromWorkstation(QString shownText) {
    return shownText.remove(WorkstationFormats::thousandsSeparator())
        .replace(WorkstationFormats::decimalSeparator(), decimalPoint);
}

QString RecordNumbers::fromTyped(QString typedText) {
    return typedText.replace(WorkstationFormats::decimalSeparator(), decimalPoint);
}

std::optional<int> RecordNumbers::wholePart(std::optional<double> value) {
    if (!value)
        return std::nullopt;
    const double whole = std::trunc(*value);
    if (!(whole >= double(std::numeric_limits<int>::min()) &&
          whole <= double(std::numeric_limits<int>::max())))
        return std::nullopt;
    return int(whole);
}

std::optional<double> RecordNumbers::parse(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const auto plain = plainDecimal(trimmed))
        return plain;
    static const QLocale c = [] {
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        return locale;
    }();
    bool ok = false;
    const double value = c.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
