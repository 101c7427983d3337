/*
 * Turns pdftotext's output into page texts or placed words, then finds calendar cells in those
 * words by text and position. PdfWords feeds CalendarDateWord, whose result marks the cell that
 * CalendarCellText reads from the same list. Nothing is kept between calls.
 */
#include "PdfText.h"

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

namespace {

// A failure comes back as the text itself, so PdfPages yields it as a page.
QString Run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return program + " did not run: " + process.errorString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QStringList PdfPages(const QString &path) {
    return Run("pdftotext", {"-layout", path, "-"}).split(u'\f');
}

QList<PdfWord> PdfWords(const QString &path) {
    static const QRegularExpression pattern(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    QList<PdfWord> words;
    int page = 0;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(Run("pdftotext", {"-bbox", path, "-"}))) {
        // A page tag precedes its words, so the running count is their page number.
        if (match.captured(0).startsWith(u"<page")) {
            ++page;
            continue;
        }
        words << PdfWord{match.captured(4), match.captured(1).toDouble(), match.captured(2).toDouble(),
                         match.captured(3).toDouble(), page};
    }
    return words;
}

// The result spans both words, so its centre() is the middle of "Dec 22", not of "Dec".
std::optional<PdfWord> CalendarDateWord(const QList<PdfWord> &words, QDate date) {
    const QString month = QLocale(QLocale::English).toString(date, "MMM");
    for (qsizetype w = 0; w + 1 < words.size(); ++w)
        if (words[w].text == month && words[w + 1].text == QString::number(date.day()) &&
            qAbs(words[w].y - words[w + 1].y) < 1)
            return PdfWord{month + u' ' + words[w + 1].text, words[w].x, words[w].y, words[w + 1].right,
                           words[w].page};
    return std::nullopt;
}

// With column 100, row 80 and a date centred at 150 with y 200, this takes words centred between
// 100 and 200 with y between 201 and 279.
QString CalendarCellText(const QList<PdfWord> &words, const PdfWord &date, double column, double row) {
    QStringList texts;
    for (const PdfWord &word : words)
        if (word.page == date.page && word.y > date.y + 1 && word.y < date.y + row - 1 &&
            qAbs(word.centre() - date.centre()) < column / 2)
            texts << word.text;
    return texts.join(u' ');
}
