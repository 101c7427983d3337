// The site's report files: what a good file gives the letters, and the message a site gets for a
// file that is missing or wrong, naming the file and the place; the shipped letters read cleanly.
#include "LetterPrinting.h"
#include "ReportCalendar.h"
#include "ReportFile.h"
#include "TabletPicture.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The tests that parse bytes hand this path over beside them, so no file has to lie there. It is
// the name the expected messages start with.
const QString Path = QStringLiteral("/clinic/reports/CVisit.rav");

// A read that went well gives an empty text, so comparing with QString() shows the parser's own
// message when a test fails. That comparison has to come before std::get, which throws when the
// variant holds the error.
QString ErrorOf(const std::variant<TReportFile, TReportFileError> &read) {
    const auto *error = std::get_if<TReportFileError>(&read);
    return error ? error->text : QString();
}

// A report of one block around the given block text, with the fields it may place.
QByteArray OneBlock(const QByteArray &block, const QByteArray &fields = R"(["X"])") {
    // The block goes in as raw JSON, unchecked, so a row can hand in a wrong one. "X" alone is
    // declared unless the caller says otherwise, which is why "Adr1", "SUNT" and "Name" are
    // unknown fields in the rows of badFile.
    return R"({"reports": {"VComp": {"fields": )" + fields + R"(, "blocks": [)" + block + "]}}}";
}

} // namespace

// QTest runs the private slots as tests; a slot ending in _data fills the table for its namesake,
// which then runs once per row. A failed check returns from the slot, so later lines may rely on
// the checks before them.
class TestLettersReportFile : public QObject {
    Q_OBJECT
private slots:
    void validFile();
    void calendarElement();
    void shippedLetters_data();
    void shippedLetters();
    void missingFile();
    void badFile_data();
    void badFile();
    void fill_data();
    void fill();
    void tabletCount_data();
    void tabletCount();
    void tabletPicture_data();
    void tabletPicture();
    void pdfName();
};

void TestLettersReportFile::validFile() {
    // X and SUNT both have to be declared, since the blocks place both and draw tablets for SUNT.
    // Each block leaves some keys out, which is where the defaults and the report's font come in.
    const QByteArray json = R"({"reports": {"VComp": {
        "page": "A4", "margins": {"left": 25, "top": 10},
        "font": {"family": "DejaVu Serif", "size": 12},
        "fields": ["X", "SUNT"],
        "blocks": [
            {"text": ["Dear {X},", "line two"], "align": "right", "bold": true, "above": 3},
            {"top": 50, "left": 22, "width": 90, "text": "{X}"},
            {"size": 9, "table": {"header": ["Sunday"], "rows": [[{"tablets": "SUNT", "text": "{SUNT}"}]]}}
        ]}}})";
    const auto read = ParseReportFile(json, Path);
    QCOMPARE(ErrorOf(read), QString());
    const TReport report = std::get<TReportFile>(read).reports.value("VComp");
    QCOMPARE(report.pageSize, "A4");
    QCOMPARE(report.margins.left, 25.0);
    QCOMPARE(report.margins.top, 10.0);
    QCOMPARE(report.margins.right, 20.0); // not given: the default
    // This check has to stay ahead of the indexing below: blocks[2] on a shorter list would be out
    // of range.
    QCOMPARE(report.blocks.size(), 3);
    const TReportBlock &first = report.blocks[0];
    // A text given as a list is joined with line breaks. The fields stay in their braces here;
    // putting in values is the work of FillFields.
    QCOMPARE(std::get<QString>(first.content), "Dear {X},\nline two");
    QCOMPARE(first.alignment, TReportAlignment::Right);
    QVERIFY(first.font.bold);
    QCOMPARE(first.font.family, "DejaVu Serif"); // the report's font where the block says nothing
    QCOMPARE(first.font.size, 12.0);
    QCOMPARE(first.above, 3.0);
    // A position left out stays unset, which is not the same as 0. In the next check a lost
    // position turns into 0 and so fails against 50.
    QVERIFY(!first.top);
    QCOMPARE(report.blocks[1].top.value_or(0), 50.0);
    QCOMPARE(report.blocks[1].width.value_or(0), 90.0);
    const TReportBlock &table = report.blocks[2];
    QCOMPARE(table.font.size, 9.0);
    // The bold of the first block does not carry over to a later one, and this block's own size of
    // 9 has replaced the report's 12.
    QVERIFY(!table.font.bold);
    const TReportTable &grid = std::get<TReportTable>(table.content);
    QCOMPARE(grid.header, QStringList{"Sunday"});
    QCOMPARE(grid.rows.value(0).value(0).tabletsField, "SUNT");
    QCOMPARE(grid.rows.value(0).value(0).text, "{SUNT}");
}

// A site's calendar: its weekday names, sizes and colour table; what it leaves out keeps the
// defaults, and a strength is found whatever way the site wrote its number.
void TestLettersReportFile::calendarElement() {
    const auto read = ParseReportFile(OneBlock(R"({"size": 12, "calendar": {
        "weekdays": ["Dom", "Lun", "Mar", "Mie", "Jue", "Vie", "Sab"], "rowHeight": 30, "countSize": 28,
        "colours": {"2.50": "#8CCB84", "5": "peachpuff"}}})"),
                                      Path);
    QCOMPARE(ErrorOf(read), QString());
    // The block is copied out because value() returns a temporary, and the calendar reference
    // below points into the block's content, so the block must outlive it.
    const TReportBlock block = std::get<TReportFile>(read).reports.value("VComp").blocks.value(0);
    const TReportCalendar &calendar = std::get<TReportCalendar>(block.content);
    QCOMPARE(block.font.size, 12.0);
    QCOMPARE(calendar.weekdays.value(0), "Dom");
    QCOMPARE(calendar.weekdays.value(6), "Sab");
    QCOMPARE(calendar.rowHeight, 30.0);
    QCOMPARE(calendar.countSize, 28.0);
    // Comparing with a freshly made calendar, not with a number, keeps this check right when the
    // default changes.
    QCOMPARE(calendar.dateSize, TReportCalendar().dateSize);
    QCOMPARE(TabletColour(calendar, 2.5), QColor("#8CCB84"));
    QCOMPARE(TabletColour(calendar, 5), QColor(255, 218, 185));
    QVERIFY(!TabletColour(calendar, 1));
}

void TestLettersReportFile::shippedLetters_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("someFields");
    QTest::newRow("completed visit") << "CVisit.rav"
                                     << "VComp" << QStringList{"addtext", "SUNT", "SATM", "NextAppt",
                                                               "MNote",   "INR",  "Dose"};
    QTest::newRow("dosing calendar") << "CVisit.rav"
                                     << "VCalendar" << QStringList{"X", "Strength", "phone", "LastDay"};
    QTest::newRow("missed appointment") << "MAppt.rav"
                                        << "rptNoShow" << QStringList{"MAppt", "addinfo", "NextAppt"};
}

// A site copies these and edits them; they must read without a message and place the letter's fields.
void TestLettersReportFile::shippedLetters() {
    QFETCH(QString, file);
    QFETCH(QString, report);
    QFETCH(QStringList, someFields);
    // QFINDTESTDATA gives an empty path when it finds nothing, so the check below tells a
    // misplaced file apart from one that reads badly.
    const QString path = QFINDTESTDATA("../../src/letters/reports/" + file);
    QVERIFY(!path.isEmpty());
    const auto read = ReadReportFile(path);
    QCOMPARE(ErrorOf(read), QString());
    const TReport shipped = std::get<TReportFile>(read).reports.value(report);
    for (const QString &field : someFields)
        QVERIFY2(shipped.fields.contains(field), qPrintable(field));
}

void TestLettersReportFile::missingFile() {
    // The folder is new and empty, so the file is sure to be missing. The reason after the colon
    // is left out of the comparison and appears only when the check fails.
    QTemporaryDir folder;
    const QString path = folder.filePath("CVisit.rav");
    const QString error = ErrorOf(ReadReportFile(path));
    QVERIFY2(error.startsWith("The report file " + path + " cannot be opened: "), qPrintable(error));
}

void TestLettersReportFile::badFile_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON, on its line")
        << QByteArray("{\n\"reports\": {\n\"VComp\" [\n}") << Path + ", line 3: ";
    QTest::newRow("no reports") << QByteArray(R"({"report": {}})")
                                << Path + ": The file has an unknown key \"report\" (known: reports)";
    QTest::newRow("reports empty") << QByteArray(R"({"reports": {}})")
                                   << Path + ": \"reports\" names no report";
    QTest::newRow("no blocks") << QByteArray(R"({"reports": {"VComp": {"blocks": []}}})")
                               << Path + ": Report \"VComp\" has no blocks: it would print a blank page";
    QTest::newRow("a field the report does not have")
        << OneBlock(R"({"text": "Dear {Adr1},"})")
        << Path + ": Report \"VComp\", block 1 places the field \"Adr1\", which is not in the report's "
                  "\"fields\" list";
    // The field behind a tablet drawing must be declared just like one placed in text. Blocks,
    // rows and cells are counted from 1 in the messages.
    QTest::newRow("tablets of a field the report does not have")
        << OneBlock(R"({"table": {"rows": [[{"tablets": "SUNT"}]]}})")
        << Path +
               ": Report \"VComp\", block 1 \"table\" row 1 cell 1 draws the tablets of the field \"SUNT\"";
    QTest::newRow("a brace left open") << OneBlock(R"({"text": "Dear {X,"})")
                                       << Path + ": Report \"VComp\", block 1 has a \"{\" without its \"}\"";
    QTest::newRow("a misspelt key") << OneBlock(R"({"text": "x", "allign": "left"})")
                                    << Path + ": Report \"VComp\", block 1 has an unknown key \"allign\"";
    // A table without rows still counts as a table, so this block has two contents where one is
    // allowed.
    QTest::newRow("text and table")
        << OneBlock(R"({"text": "x", "table": {"rows": []}})")
        << Path + ": Report \"VComp\", block 1 must have one of a \"text\", a \"table\" or a \"calendar\"";
    QTest::newRow("a calendar of six days")
        << OneBlock(R"({"calendar": {"weekdays": ["S", "M", "T", "W", "T", "F"]}})")
        << Path + ": Report \"VComp\", block 1 \"calendar\" \"weekdays\" must name the seven days";
    QTest::newRow("a colour that is none")
        << OneBlock(R"({"calendar": {"colours": {"5": "peachy"}}})")
        << Path + ": Report \"VComp\", block 1 \"calendar\" \"colours\" \"5\" must be a colour";
    // The keys of the colour table must read as numbers: "2.50" and "5" pass in calendarElement,
    // "five" does not.
    QTest::newRow("a colour of no strength")
        << OneBlock(R"({"calendar": {"colours": {"five": "#FFCBA4"}}})")
        << Path + ": Report \"VComp\", block 1 \"calendar\" \"colours\" \"five\" must name a strength";
    QTest::newRow("a field the calendar's continuation does not have")
        << OneBlock(R"({"calendar": {"continued": "{Name}, continued"}})")
        << Path + ": Report \"VComp\", block 1 \"calendar\" \"continued\" places the field \"Name\"";
    QTest::newRow("a misspelt calendar key")
        << OneBlock(R"({"calendar": {"colors": {}}})")
        << Path + ": Report \"VComp\", block 1 \"calendar\" has an unknown key \"colors\"";
    QTest::newRow("an alignment") << OneBlock(R"({"text": "x", "align": "middle"})")
                                  << Path + ": Report \"VComp\", block 1 \"align\" must be";
    QTest::newRow("a size") << OneBlock(R"({"text": "x", "size": "big"})")
                            << Path + ": Report \"VComp\", block 1 \"size\" must be a number from 4 to 72";
    QTest::newRow("a page size")
        << QByteArray(R"({"reports": {"VComp": {"page": "B5", "blocks": [{"text": "x"}]}}})")
        << Path + ": Report \"VComp\" \"page\" must be \"Letter\", \"Legal\" or \"A4\"";
    QTest::newRow("a row that is no list")
        << OneBlock(R"({"table": {"rows": ["{X}"]}})")
        << Path + ": Report \"VComp\", block 1 \"table\" row 1 must be a list";
}

void TestLettersReportFile::badFile() {
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const QString error = ErrorOf(ParseReportFile(json, Path));
    // The rows give only the start of a message. A file wrongly accepted fails here too, because
    // its empty error text starts with none of them.
    QVERIFY2(error.startsWith(message), qPrintable(error));
}

void TestLettersReportFile::fill_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filled");
    QTest::newRow("fields in fixed text") << "Dear {X}, see {Y}."
                                          << "Dear Ms. Ann Lee, see you.";
    QTest::newRow("a field never set is empty") << "[{Unset}]"
                                                << "[]";
    // A line goes when it holds nothing but fields and they all come out empty: "{Empty}" vanishes
    // with its line break, so the two neighbours meet. "Tel: {Empty}" in the next row stays for
    // its fixed text, and a line blank in the layout itself stays as well.
    QTest::newRow("an empty address line closes up") << "{X}\n{Empty}\n{Y}"
                                                     << "Ms. Ann Lee\nyou";
    QTest::newRow("a line with fixed text stays") << "{X}\nTel: {Empty}\n{Y}"
                                                  << "Ms. Ann Lee\nTel: \nyou";
    // The value holds a carriage return and a line feed; the letter gets the line feed alone.
    QTest::newRow("line breaks of a value") << "{Lines}"
                                            << "one\ntwo";
    QTest::newRow("a blank line of the layout stays") << "{X}\n\n{Y}"
                                                      << "Ms. Ann Lee\n\nyou";
}

void TestLettersReportFile::fill() {
    QFETCH(QString, text);
    QFETCH(QString, filled);
    // "Unset" is left out of the map and "Empty" is in it with an empty text, so both ways of
    // having no value are covered.
    const QMap<QString, QString> values{
        {"X", "Ms. Ann Lee"}, {"Y", "you"}, {"Empty", ""}, {"Lines", "one\r\ntwo"}};
    QCOMPARE(FillFields(text, values), filled);
}

void TestLettersReportFile::tabletCount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("count"); // -1: none
    QTest::newRow("a half") << "½" << 0.5;
    QTest::newRow("one and a half") << "1½" << 1.5;
    // A fraction sign is added to the digits before it, here 1 + 0.75 = 1.75; with no digits
    // before it, it counts alone.
    QTest::newRow("one and three quarters") << "1¾" << 1.75;
    QTest::newRow("a quarter") << "¼" << 0.25;
    QTest::newRow("two") << "2" << 2.0;
    QTest::newRow("unchanged decimals") << "1.50" << 1.5;
    QTest::newRow("empty") << "" << -1.0;
    QTest::newRow("not a count") << "two" << -1.0;
    QTest::newRow("negative") << "-1" << -1.0;
}

void TestLettersReportFile::tabletCount() {
    QFETCH(QString, text);
    QFETCH(double, count);
    QCOMPARE(TabletCountOfText(text).value_or(-1), count);
}

// A part of a tablet takes a circle of its own, so 1.5 needs two. Where no picture is expected,
// lastWhole is not looked at.
void TestLettersReportFile::tabletPicture_data() {
    QTest::addColumn<double>("count");
    QTest::addColumn<int>("tablets"); // circles side by side; 0: no picture
    QTest::addColumn<bool>("lastWhole");
    QTest::newRow("one") << 1.0 << 1 << true;
    QTest::newRow("one and a half") << 1.5 << 2 << false;
    QTest::newRow("a quarter") << 0.25 << 1 << false;
    QTest::newRow("three") << 3.0 << 3 << true;
    QTest::newRow("none") << 0.0 << 0 << true;
    QTest::newRow("too many to count at a glance") << 9.0 << 0 << true;
}

// The part of a cut tablet is drawn from twelve o'clock clockwise, so a half is its right half.
void TestLettersReportFile::tabletPicture() {
    QFETCH(double, count);
    QFETCH(int, tablets);
    QFETCH(bool, lastWhole);
    const int diameter = 48;
    const QImage picture = TabletPicture(count, diameter);
    QCOMPARE(picture.isNull(), tablets == 0);
    if (tablets == 0)
        return;
    const int gap = diameter / 4;
    // The bounds leave room for a margin but not for one more tablet. For 1.5 tablets the gap is
    // 12, so the width must be at least 2 * 48 + 12 = 108 and less than 3 * 48 = 144.
    QVERIFY(picture.width() >= tablets * diameter + (tablets - 1) * gap);
    QVERIFY(picture.width() < (tablets + 1) * diameter);
    const int lastLeft = (tablets - 1) * (diameter + gap);
    const int middle = diameter / 2;
    // A quarter from twelve o'clock fills the upper right: below the centre on the right is empty.
    QVERIFY(qAlpha(picture.pixel(lastLeft + diameter * 3 / 4, middle - diameter / 8)) > 0);
    // This point lies left of the centre of the last circle, where a half or a quarter does not
    // reach. For 1.5 tablets the last circle starts at 60, so the point is at x = 72, y = 24 and
    // must be transparent.
    QCOMPARE(qAlpha(picture.pixel(lastLeft + diameter / 4, middle)) > 0, lastWhole);
}

// The slash would split the file name into a folder and a file, so it becomes a blank; the
// apostrophe and the comma stay.
void TestLettersReportFile::pdfName() {
    QCOMPARE(LetterPdfName("Visit letter", "O'NEIL,MARY A/B", QDate(2026, 12, 22)),
             "Visit letter - O'NEIL,MARY A B - 2026-12-22.pdf");
}

QTEST_GUILESS_MAIN(TestLettersReportFile)
#include "tst_letters_reportfile.moc"
