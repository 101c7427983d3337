#include "WorkstationFormats.h"

#include "Clock.h"
#include "SettingsStore.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

// Month and day names in English whatever the machine's locale: the clinic's texts are English.
const QLocale &english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

struct DatePattern {
    QRegularExpression expression;
    int dayGroup = 0, monthGroup = 0, yearGroup = 0;
};

// Turns a format of d, dd, M, MM, yy, yyyy and literal separators into a pattern; other formats
// (month names and the like) give none.
std::optional<DatePattern> patternFor(const QString &format) {
    DatePattern pattern;
    QString regex = QStringLiteral("^");
    int group = 0;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == u'd' || c == u'M') {
            if (run > 2)
                return std::nullopt;
            regex += QStringLiteral("(\\d{1,2})");
            (c == u'd' ? pattern.dayGroup : pattern.monthGroup) = ++group;
        } else if (c == u'y') {
            if (run != 2 && run != 4)
                return std::nullopt;
            regex += QStringLiteral("(\\d{4}|\\d{2})");
            pattern.yearGroup = ++group;
        } else if (c.isLetter()) {
            return std::nullopt;
        } else {
            regex += QRegularExpression::escape(format.mid(i, run));
        }
        i += run;
    }
    if (!pattern.dayGroup || !pattern.monthGroup || !pattern.yearGroup)
        return std::nullopt;
    pattern.expression.setPattern(regex + u'$');
    return pattern;
}

} // namespace

QString WorkstationFormats::shortDateFormat() {
    const auto stored =
        SettingsStore::readValue(SettingsStore::Store::Machine, QStringLiteral("Software\\Tarsa\\Anticoag"),
                                 QStringLiteral("ShortDateFormat"));
    return stored && !stored->trimmed().isEmpty() ? stored->trimmed() : QStringLiteral("MM/dd/yy");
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
    const QString format = shortDateFormat();
    const auto pattern = patternFor(format);
    if (!pattern) {
        const QDate date = english().toDate(text.trimmed(), format);
        return date.isValid() ? std::optional(date) : std::nullopt;
    }
    const auto match = pattern->expression.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString yearText = match.captured(pattern->yearGroup);
    const int year = yearText.size() == 2 ? windowedYear(yearText.toInt()) : yearText.toInt();
    const QDate date(year, match.captured(pattern->monthGroup).toInt(),
                     match.captured(pattern->dayGroup).toInt());
    return date.isValid() ? std::optional(date) : std::nullopt;
}

std::optional<double> WorkstationFormats::parseNumber(const QString &text) {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
