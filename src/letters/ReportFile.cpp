/*
 * Turns the JSON text of a report file into a TReportFile, or into one message about the first
 * mistake found, and fills field values into texts. ReadReportFile loads the bytes for
 * ParseReportFile, which walks down from the reports to their blocks and on to cells, calendars
 * and colours. The helpers on that path throw BadFile when a value is not as it must be;
 * ParseReportFile catches it and puts the path in front. The `where` text grows on the way down,
 * so that a message can name the report, block and key. PlacedFields and FillFields share one
 * pattern, so the check and the printing agree on what a placed field is.
 */
#include "ReportFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {

// Thrown inside the reader only; the caller gets it back as a TReportFileError.
struct BadFile {
    QString text;
};

// Matches a closed pair of braces with no brace inside and captures the name without them:
// "{Name}" gives "Name". It is static so that it is built once and not again for each text.
const QRegularExpression &fieldPattern() {
    static const QRegularExpression pattern(QStringLiteral("\\{([^{}]*)\\}"));
    return pattern;
}

// A misspelt key would otherwise be ignored and leave the site wondering why nothing changed.
void checkKeys(const QJsonObject &object, const QStringList &known, const QString &where) {
    // The object hands out its keys in sorted order, so of two unknown keys the message names the
    // one that sorts first, not the one higher up in the file.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!known.contains(it.key()))
            throw BadFile{where + QStringLiteral(" has an unknown key \"") + it.key() +
                          QStringLiteral("\" (known: ") + known.join(QStringLiteral(", ")) + u')'};
}

// A key that is absent reads as an undefined value, which is no object either. Callers therefore
// need no separate test for a required key such as "reports".
QJsonObject objectAt(const QJsonValue &value, const QString &where) {
    if (!value.isObject())
        throw BadFile{where + QStringLiteral(" must be an object in braces")};
    return value.toObject();
}

// As with objectAt, an absent key fails here; this is what makes "rows" and "blocks" required.
QJsonArray arrayAt(const QJsonValue &value, const QString &where) {
    if (!value.isArray())
        throw BadFile{where + QStringLiteral(" must be a list in square brackets")};
    return value.toArray();
}

// Accepts a string or a list of strings: ["Dear {Name},", "", "Thank you"] becomes three lines
// with an empty one in the middle. An empty list gives an empty text, while an absent key is an
// error.
QString textAt(const QJsonValue &value, const QString &where) {
    if (value.isString())
        return value.toString();
    // A list of lines reads better in a text editor than one string full of "\n".
    if (value.isArray()) {
        QStringList lines;
        for (const QJsonValue line : value.toArray()) {
            if (!line.isString())
                throw BadFile{where + QStringLiteral(" must hold only texts in quotes")};
            lines << line.toString();
        }
        return lines.join(u'\n');
    }
    throw BadFile{where + QStringLiteral(" must be a text in quotes or a list of lines")};
}

// Both bounds are allowed values. A number written in quotes is refused, because a JSON string is
// not converted.
double numberAt(const QJsonValue &value, const QString &where, double minimum, double maximum) {
    if (!value.isDouble() || value.toDouble() < minimum || value.toDouble() > maximum)
        throw BadFile{where + QStringLiteral(" must be a number from ") + QString::number(minimum) +
                      QStringLiteral(" to ") + QString::number(maximum)};
    return value.toDouble();
}

bool flagAt(const QJsonValue &value, const QString &where) {
    if (!value.isBool())
        throw BadFile{where + QStringLiteral(" must be true or false")};
    return value.toBool();
}

// An absent key stays apart from 0, which matters for a block's "top": 0 pins the block to the
// paper's upper edge, while no value lets it follow the block before. A key that is there but null
// is refused by numberAt.
std::optional<double> optionalNumber(const QJsonObject &object, const QString &key, const QString &where) {
    if (!object.contains(key))
        return std::nullopt;
    return numberAt(object[key], where + QStringLiteral(" \"") + key + u'"', 0, 1000);
}

// The font keys a report or a block may carry, over the font it inherits.
TReportFont fontFrom(const QJsonObject &object, TReportFont font, const QString &where) {
    // `font` is the function's own copy, so what one block sets does not leak into the next; keys
    // that are not given keep the inherited value.
    if (object.contains(u"family"))
        font.family = textAt(object[u"family"], where + QStringLiteral(" \"family\""));
    if (object.contains(u"size"))
        font.size = numberAt(object[u"size"], where + QStringLiteral(" \"size\""), 4, 72);
    if (object.contains(u"bold"))
        font.bold = flagAt(object[u"bold"], where + QStringLiteral(" \"bold\""));
    if (object.contains(u"italic"))
        font.italic = flagAt(object[u"italic"], where + QStringLiteral(" \"italic\""));
    return font;
}

TReportAlignment alignmentAt(const QJsonValue &value, const QString &where) {
    static const QMap<QString, TReportAlignment> names{
        {QStringLiteral("left"), TReportAlignment::Left},
        {QStringLiteral("center"), TReportAlignment::Center},
        {QStringLiteral("right"), TReportAlignment::Right},
        {QStringLiteral("justify"), TReportAlignment::Justify}};
    // A value that is not a string reads as an empty name, which is not in the map, so it gets the
    // same message as a misspelt one. The names are case-sensitive.
    const QString name = value.toString();
    if (!names.contains(name))
        throw BadFile{where + QStringLiteral(" must be \"left\", \"center\", \"right\" or \"justify\"")};
    return names.value(name);
}

// Refuses a text whose fields could not be filled. The pattern finds closed pairs only, so an
// unclosed "{Name" would get past the loop below and be printed as it stands; the count of braces
// catches it first.
void checkPlaced(const QString &text, const QStringList &fields, const QString &where) {
    if (text.count(u'{') != text.count(u'}'))
        throw BadFile{where + QStringLiteral(" has a \"{\" without its \"}\" (or the other way round)")};
    for (const QString &name : PlacedFields(text))
        if (!fields.contains(name))
            throw BadFile{where + QStringLiteral(" places the field \"") + name +
                          QStringLiteral("\", which is not in the report's \"fields\" list")};
}

// A cell is either a plain text or an object that also draws tablets. In the object form "text"
// may be left out but "tablets" may not, since textAt refuses an absent value.
TReportTableCell cellFrom(const QJsonValue &value, const QStringList &fields, const QString &where) {
    TReportTableCell cell;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        checkKeys(object, {QStringLiteral("text"), QStringLiteral("tablets")}, where);
        cell.text = object.contains(u"text") ? textAt(object[u"text"], where + QStringLiteral(" \"text\""))
                                             : QString();
        // This is a bare field name without braces, so checkPlaced would not see it and the list
        // has to be searched here.
        cell.tabletsField = textAt(object[u"tablets"], where + QStringLiteral(" \"tablets\""));
        if (!fields.contains(cell.tabletsField))
            throw BadFile{where + QStringLiteral(" draws the tablets of the field \"") + cell.tabletsField +
                          QStringLiteral("\", which is not in the report's \"fields\" list")};
    } else {
        cell.text = textAt(value, where);
    }
    checkPlaced(cell.text, fields, where);
    return cell;
}

// Only "rows" is required. Rows may differ in length; the painter makes the grid as wide as the
// longest row or the header.
TReportTable tableFrom(const QJsonValue &value, const QStringList &fields, const QString &where) {
    const QJsonObject object = objectAt(value, where);
    checkKeys(object, {QStringLiteral("header"), QStringLiteral("rows"), QStringLiteral("border")}, where);
    TReportTable table;
    if (object.contains(u"header"))
        for (const QJsonValue heading : arrayAt(object[u"header"], where + QStringLiteral(" \"header\"")))
            table.header << textAt(heading, where + QStringLiteral(" \"header\""));
    // Joining the headings lets one call check the fields of the whole header; without a header
    // the text is empty and passes.
    checkPlaced(table.header.join(QString()), fields, where + QStringLiteral(" \"header\""));
    const QJsonArray rows = arrayAt(object[u"rows"], where + QStringLiteral(" \"rows\""));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // Rows and cells are counted from 1 for the reader of the message: r = 0 and c = 2 give
        // "row 1 cell 3".
        const QString rowWhere = where + QStringLiteral(" row ") + QString::number(r + 1);
        QList<TReportTableCell> row;
        const QJsonArray cells = arrayAt(rows[r], rowWhere);
        for (qsizetype c = 0; c < cells.size(); ++c)
            row << cellFrom(cells[c], fields, rowWhere + QStringLiteral(" cell ") + QString::number(c + 1));
        table.rows << row;
    }
    if (object.contains(u"border"))
        table.border = numberAt(object[u"border"], where + QStringLiteral(" \"border\""), 0, 10);
    return table;
}

// The keys are strengths written as text and become numbers, so "5" and "5.0" are the same
// strength and the one read later replaces the other.
QMap<double, QColor> coloursFrom(const QJsonValue &value, const QString &where) {
    const QJsonObject object = objectAt(value, where);
    QMap<double, QColor> colours;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString strengthWhere = where + QStringLiteral(" \"") + it.key() + u'"';
        bool isNumber = false;
        // This conversion expects a decimal point whatever the user's locale, so a file reads the
        // same on differently set machines.
        const double strength = it.key().toDouble(&isNumber);
        // Written as "not greater than 0" so that a NaN is refused too; a test for "0 or less"
        // would let it through.
        if (!isNumber || !(strength > 0))
            throw BadFile{strengthWhere +
                          QStringLiteral(" must name a strength in milligrams, such as \"2.5\"")};
        const QColor colour = QColor::fromString(textAt(it.value(), strengthWhere));
        if (!colour.isValid())
            throw BadFile{strengthWhere +
                          QStringLiteral(" must be a colour such as \"#8FCB8A\" or \"green\"")};
        colours.insert(strength, colour);
    }
    return colours;
}

// All keys are optional and the defaults of TReportCalendar stand for those not given, so an empty
// object is a valid calendar.
TReportCalendar calendarFrom(const QJsonValue &value, const QStringList &fields, const QString &where) {
    const QJsonObject object = objectAt(value, where);
    checkKeys(object,
              {QStringLiteral("weekdays"), QStringLiteral("rowHeight"), QStringLiteral("dateSize"),
               QStringLiteral("countSize"), QStringLiteral("border"), QStringLiteral("continued"),
               QStringLiteral("colours")},
              where);
    TReportCalendar calendar;
    if (object.contains(u"weekdays")) {
        const QJsonArray names = arrayAt(object[u"weekdays"], where + QStringLiteral(" \"weekdays\""));
        if (names.size() != 7)
            throw BadFile{where +
                          QStringLiteral(" \"weekdays\" must name the seven days from Sunday to Saturday")};
        // The list starts out with the English names. Without clearing it the site's seven would
        // be added behind them, giving fourteen with the English ones first.
        calendar.weekdays.clear();
        for (const QJsonValue name : names)
            calendar.weekdays << textAt(name, where + QStringLiteral(" \"weekdays\""));
    }
    if (object.contains(u"rowHeight"))
        calendar.rowHeight =
            numberAt(object[u"rowHeight"], where + QStringLiteral(" \"rowHeight\""), 15, 100);
    if (object.contains(u"dateSize"))
        calendar.dateSize = numberAt(object[u"dateSize"], where + QStringLiteral(" \"dateSize\""), 4, 72);
    if (object.contains(u"countSize"))
        calendar.countSize = numberAt(object[u"countSize"], where + QStringLiteral(" \"countSize\""), 4, 72);
    if (object.contains(u"border"))
        calendar.border = numberAt(object[u"border"], where + QStringLiteral(" \"border\""), 0, 10);
    if (object.contains(u"continued")) {
        calendar.continued = textAt(object[u"continued"], where + QStringLiteral(" \"continued\""));
        // Of the calendar's texts only this one is checked for fields; the weekday names are taken
        // as they are.
        checkPlaced(calendar.continued, fields, where + QStringLiteral(" \"continued\""));
    }
    if (object.contains(u"colours"))
        calendar.colours = coloursFrom(object[u"colours"], where + QStringLiteral(" \"colours\""));
    return calendar;
}

// `report` is still being built here, but its field list must already be complete, because the
// contents are checked against it.
TReportBlock blockFrom(const QJsonValue &value, const TReport &report, const TReportFont &font,
                       const QString &where) {
    const QJsonObject object = objectAt(value, where);
    checkKeys(object,
              {QStringLiteral("text"), QStringLiteral("table"), QStringLiteral("calendar"),
               QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("bold"),
               QStringLiteral("italic"), QStringLiteral("align"), QStringLiteral("top"),
               QStringLiteral("left"), QStringLiteral("width"), QStringLiteral("above")},
              where);
    TReportBlock block;
    // Counts how many of the three contents are there: none gives 0 and two give 2, both refused.
    // The last branch below relies on this when it takes the calendar without testing for it.
    if (int(object.contains(u"text")) + int(object.contains(u"table")) + int(object.contains(u"calendar")) !=
        1)
        throw BadFile{where + QStringLiteral(" must have one of a \"text\", a \"table\" or a \"calendar\"")};
    if (object.contains(u"text")) {
        const QString text = textAt(object[u"text"], where + QStringLiteral(" \"text\""));
        checkPlaced(text, report.fields, where);
        block.content = text;
    } else if (object.contains(u"table")) {
        block.content = tableFrom(object[u"table"], report.fields, where + QStringLiteral(" \"table\""));
    } else {
        block.content =
            calendarFrom(object[u"calendar"], report.fields, where + QStringLiteral(" \"calendar\""));
    }
    // The report's font is the base and the block's own keys go over it, for a table or a calendar
    // as well as for a text.
    block.font = fontFrom(object, font, where);
    if (object.contains(u"align"))
        block.alignment = alignmentAt(object[u"align"], where + QStringLiteral(" \"align\""));
    // These three stay unset when not given, because PaintBlocks puts in the margins or the
    // running position only at painting time, when the paper is known.
    block.top = optionalNumber(object, QStringLiteral("top"), where);
    block.left = optionalNumber(object, QStringLiteral("left"), where);
    block.width = optionalNumber(object, QStringLiteral("width"), where);
    // Used only by a block without a "top"; PaintBlocks ignores it for one that has a fixed place.
    block.above = optionalNumber(object, QStringLiteral("above"), where).value_or(0);
    return block;
}

// A side that is not given keeps its default: {"left": 25} gives 25 on the left, 15 at the top, 20
// on the right and 15 at the bottom.
TReportMargins marginsFrom(const QJsonValue &value, const QString &where) {
    const QJsonObject object = objectAt(value, where);
    checkKeys(
        object,
        {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"), QStringLiteral("bottom")},
        where);
    TReportMargins margins;
    margins.left = optionalNumber(object, QStringLiteral("left"), where).value_or(margins.left);
    margins.top = optionalNumber(object, QStringLiteral("top"), where).value_or(margins.top);
    margins.right = optionalNumber(object, QStringLiteral("right"), where).value_or(margins.right);
    margins.bottom = optionalNumber(object, QStringLiteral("bottom"), where).value_or(margins.bottom);
    return margins;
}

// Reads one report. The font and the fields must be read before the blocks, which inherit the one
// and are checked against the other; the order of the keys in the file does not matter.
TReport reportFrom(const QJsonValue &value, const QString &where) {
    const QJsonObject object = objectAt(value, where);
    checkKeys(object,
              {QStringLiteral("page"), QStringLiteral("margins"), QStringLiteral("font"),
               QStringLiteral("fields"), QStringLiteral("blocks")},
              where);
    TReport report;
    if (object.contains(u"page")) {
        report.pageSize = textAt(object[u"page"], where + QStringLiteral(" \"page\""));
        // The spelling must match exactly. SetUpPrinterForReport takes any name it does not know
        // for Letter, so a typing error let through here would print on the wrong paper without a
        // word.
        if (!QStringList{QStringLiteral("Letter"), QStringLiteral("Legal"), QStringLiteral("A4")}.contains(
                report.pageSize))
            throw BadFile{where + QStringLiteral(" \"page\" must be \"Letter\", \"Legal\" or \"A4\"")};
    }
    if (object.contains(u"margins"))
        report.margins = marginsFrom(object[u"margins"], where + QStringLiteral(" \"margins\""));
    TReportFont font;
    if (object.contains(u"font")) {
        const QJsonObject fontObject = objectAt(object[u"font"], where + QStringLiteral(" \"font\""));
        checkKeys(fontObject,
                  {QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("bold"),
                   QStringLiteral("italic")},
                  where + QStringLiteral(" \"font\""));
        font = fontFrom(fontObject, font, where + QStringLiteral(" \"font\""));
    }
    // Without this list the report has no fields, and a block that places one is refused.
    if (object.contains(u"fields"))
        for (const QJsonValue name : arrayAt(object[u"fields"], where + QStringLiteral(" \"fields\"")))
            report.fields << textAt(name, where + QStringLiteral(" \"fields\""));
    const QJsonArray blocks = arrayAt(object[u"blocks"], where + QStringLiteral(" \"blocks\""));
    if (blocks.isEmpty())
        throw BadFile{where + QStringLiteral(" has no blocks: it would print a blank page")};
    for (qsizetype b = 0; b < blocks.size(); ++b)
        report.blocks << blockFrom(blocks[b], report, font,
                                   where + QStringLiteral(", block ") + QString::number(b + 1));
    return report;
}

int lineOfOffset(const QByteArray &json, int offset) {
    return int(json.left(offset).count('\n')) + 1;
}

} // namespace

// Gives back the whole file or an error, never the part that was read before a mistake. Only JSON
// syntax errors carry a line number; once parsed, the values no longer know where they stood, so
// later messages go by report, block and key.
std::variant<TReportFile, TReportFileError> ParseReportFile(const QByteArray &json, const QString &path) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return TReportFileError{path + QStringLiteral(", line ") +
                                QString::number(lineOfOffset(json, parseError.offset)) +
                                QStringLiteral(": ") + parseError.errorString()};
    try {
        // A document whose outermost value is a list is passed on as null, so that objectAt
        // refuses it with its usual message.
        const QJsonObject root = objectAt(document.isObject() ? QJsonValue(document.object()) : QJsonValue(),
                                          QStringLiteral("The file"));
        checkKeys(root, {QStringLiteral("reports")}, QStringLiteral("The file"));
        const QJsonObject reports = objectAt(root[u"reports"], QStringLiteral("\"reports\""));
        if (reports.isEmpty())
            throw BadFile{QStringLiteral("\"reports\" names no report")};
        TReportFile file;
        for (auto it = reports.begin(); it != reports.end(); ++it)
            file.reports.insert(it.key(),
                                reportFrom(it.value(), QStringLiteral("Report \"") + it.key() + u'"'));
        return file;
    } catch (const BadFile &bad) {
        return TReportFileError{path + QStringLiteral(": ") + bad.text};
    }
}

// A file that cannot be opened comes back as an error in the same form as a faulty one, so the
// caller has one case to handle. The file closes when `file` goes out of scope.
std::variant<TReportFile, TReportFileError> ReadReportFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TReportFileError{QStringLiteral("The report file ") + path +
                                QStringLiteral(" cannot be opened: ") + file.errorString()};
    return ParseReportFile(file.readAll(), path);
}

// A name placed twice is listed twice, and "{}" gives an empty name.
QStringList PlacedFields(const QString &text) {
    QStringList names;
    for (const QRegularExpressionMatch &match : fieldPattern().globalMatch(text))
        names << match.captured(1);
    return names;
}

// Works line by line, since a line can drop out. With an empty Street2, "{Name}", "{Street2}",
// "{City}" on three lines become two. "Phone: {Phone}" stays even without a number, and so does a
// blank line, because it places no field.
QString FillFields(const QString &text, const QMap<QString, QString> &values) {
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        QString fixedText = line;
        // What is left without the fields decides whether the line holds anything else; the space
        // in "{City} {Zip}" does not count.
        fixedText.remove(fieldPattern());
        const bool onlyFields = !PlacedFields(line).isEmpty() && fixedText.trimmed().isEmpty();
        bool allEmpty = true;
        QString filled;
        qsizetype from = 0;
        // The line is put together in one pass over the original, with `from` just behind the last
        // field copied. A value that itself contains "{Name}" is therefore printed as it is and
        // not filled again. A field that was never set counts as empty.
        for (const QRegularExpressionMatch &match : fieldPattern().globalMatch(line)) {
            const QString value = values.value(match.captured(1));
            allEmpty = allEmpty && value.trimmed().isEmpty();
            filled += line.mid(from, match.capturedStart() - from) + value;
            from = match.capturedEnd();
        }
        filled += line.mid(from);
        if (onlyFields && allEmpty)
            continue;
        lines << filled;
    }
    QString result = lines.join(u'\n');
    // Values can bring line ends of their own. The pair must be replaced before the single "\r";
    // the other way round "\r\n" would turn into two line ends and print a blank line.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}
