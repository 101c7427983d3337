/*
 * Paints a list of reports onto a printer as one output. PaintReports opens the painter and hands
 * each report to PaintBlocks, which lays a text or table out in a QTextDocument of its own and
 * paints it in slices, page by page, while a calendar goes to PaintCalendar. They share the
 * TPageFlow: y is the running position in printer pixels, top and bottom bound the page, and
 * newPage starts the next one. PaintReports sets the paper up only when the size changes between
 * reports, so SetUpPrinterForReport must have run for the first one beforehand.
 */
#include "ReportPainter.h"

#include "ReportCalendar.h"
#include "TabletPicture.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace {

// Tablet pictures are drawn this many pixels across and shown at a third of that, so that they
// print sharp.
constexpr int TabletPixels = 48;
constexpr double TabletShown = 16;

Qt::Alignment AlignmentOf(TReportAlignment alignment) {
    // Left leaves the switch for the return at the end, which also gives the function a result for
    // a value outside the enum.
    switch (alignment) {
    case TReportAlignment::Left:
        break;
    case TReportAlignment::Center:
        return Qt::AlignHCenter;
    case TReportAlignment::Right:
        return Qt::AlignRight;
    case TReportAlignment::Justify:
        return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

// `bold` can only add weight: header cells pass true, and a font that is bold already stays so
// when it is false.
QTextCharFormat CharFormatOf(const TReportFont &font, bool bold) {
    QFont qfont(font.family);
    qfont.setPointSizeF(font.size);
    qfont.setBold(font.bold || bold);
    qfont.setItalic(font.italic);
    QTextCharFormat format;
    format.setFont(qfont);
    return format;
}

void InsertCell(QTextDocument &document, QTextCursor cursor, const TReportTableCell &cell,
                const QMap<QString, QString> &fields, const QTextCharFormat &format) {
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    if (!cell.tabletsField.isEmpty()) {
        // A text that does not read as a tablet count gives no picture, and the cell then shows
        // its text alone.
        const auto count = TabletCountOfText(fields.value(cell.tabletsField));
        const QImage picture = count ? TabletPicture(*count, TabletPixels) : QImage();
        if (!picture.isNull()) {
            // The name is made from the count, so cells with the same count refer to the same
            // image in the document.
            const QString name = QStringLiteral("tablets:") + QString::number(*count);
            document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
            QTextImageFormat image;
            image.setName(name);
            // Both sides shrink by the same factor, which keeps the proportions: a picture 96
            // pixels wide is shown 32 wide.
            image.setWidth(picture.width() * TabletShown / TabletPixels);
            image.setHeight(picture.height() * TabletShown / TabletPixels);
            cursor.insertImage(image);
            // Starts a new paragraph so that the text stands below the picture and not beside it.
            cursor.insertBlock(centred);
        }
    }
    cursor.insertText(FillFields(cell.text, fields), format);
}

void InsertTable(QTextDocument &document, const TReportTable &table, const QMap<QString, QString> &fields,
                 const TReportFont &font, Qt::Alignment alignment) {
    // The longest row or the header sets the number of columns; the cells a shorter row lacks stay
    // empty.
    qsizetype columns = table.header.size();
    for (const auto &row : table.rows)
        columns = std::max(columns, row.size());
    const int headerRows = table.header.isEmpty() ? 0 : 1;
    const qsizetype rows = table.rows.size() + headerRows;
    if (columns == 0 || rows == 0)
        return;
    QTextTableFormat format;
    // The layout counts lengths in screen pixels of 1/96 inch and scales them to the printer.
    format.setBorder(table.border * 96 / 72);
    format.setBorderBrush(QColor(90, 90, 90));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    // Neighbouring cells share one line; otherwise each would draw its own and the inner lines
    // would look double.
    format.setBorderCollapse(true);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setAlignment(alignment);
    QTextCursor cursor(&document);
    QTextTable *grid = cursor.insertTable(int(rows), int(columns), format);
    for (int c = 0; c < table.header.size(); ++c)
        InsertCell(document, grid->cellAt(0, c).firstCursorPosition(), {table.header[c], {}}, fields,
                   CharFormatOf(font, true));
    // With a header the rows move down by one, so rows[0] fills grid row 1.
    for (qsizetype r = 0; r < table.rows.size(); ++r)
        for (qsizetype c = 0; c < table.rows[r].size(); ++c)
            InsertCell(document, grid->cellAt(int(r) + headerRows, int(c)).firstCursorPosition(),
                       table.rows[r][c], fields, CharFormatOf(font, false));
}

// Takes a text or a table only. For a calendar the std::get at the end would throw, which is why
// PaintBlocks deals with calendars first.
void FillDocument(QTextDocument &document, const TReportBlock &block, const QMap<QString, QString> &fields) {
    const QTextCharFormat format = CharFormatOf(block.font, false);
    document.setDefaultFont(format.font());
    if (const auto *table = std::get_if<TReportTable>(&block.content)) {
        InsertTable(document, *table, fields, block.font, AlignmentOf(block.alignment));
        return;
    }
    QTextCursor cursor(&document);
    QTextBlockFormat paragraph;
    paragraph.setAlignment(AlignmentOf(block.alignment));
    cursor.setBlockFormat(paragraph);
    cursor.insertText(FillFields(std::get<QString>(block.content), fields), format);
}

// How much of a text, from `from` down, fits in `room` when it is broken after a whole line.
double LinesThatFit(const QTextDocument &document, double from, double room) {
    double fits = 0;
    for (QTextBlock paragraph = document.begin(); paragraph.isValid(); paragraph = paragraph.next()) {
        const double top = document.documentLayout()->blockBoundingRect(paragraph).top();
        const QTextLayout *layout = paragraph.layout();
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine line = layout->lineAt(l);
            const double bottom = top + line.y() + line.height();
            if (bottom - from > room)
                return fits;
            if (bottom > from)
                fits = bottom - from;
        }
    }
    return fits;
}

void PaintBlocks(const TReport &report, const TReportContent &content, QPrinter *printer, TPageFlow &flow,
                 QPainter &painter) {
    const double perMm = flow.perMm;
    const QRectF paper = printer->pageLayout().fullRect(QPageLayout::Millimeter);
    for (const TReportBlock &block : report.blocks) {
        // Without a width the block reaches to the right margin: on Letter, 215.9 mm wide, a left
        // of 30 and a right margin of 20 leave 165.9 mm.
        const double left = block.left.value_or(report.margins.left);
        const double width = block.width.value_or(paper.width() - left - report.margins.right);
        // A fixed top counts from the paper's edge on the current page and may move the position
        // up as well as down; blocks that follow go on from there.
        if (block.top)
            flow.y = *block.top * perMm;
        else
            flow.y += block.above * perMm;
        if (const auto *calendar = std::get_if<TReportCalendar>(&block.content)) {
            if (content.calendar)
                PaintCalendar(painter, *calendar, block.font, *content.calendar, content.fields, left * perMm,
                              width * perMm, flow);
            continue;
        }
        QTextDocument document;
        // The layout must measure with the printer's resolution, or its heights would not be in
        // the same pixels as the flow. The document's own margin is removed because it would push
        // the text in from `left`.
        document.documentLayout()->setPaintDevice(printer);
        document.setDocumentMargin(0);
        document.setTextWidth(width * perMm);
        FillDocument(document, block, content.fields);
        const double height = document.size().height();
        // A block that fits on a page is kept together; a longer one goes on over the pages,
        // broken between lines, so that no text is lost off the bottom of a page.
        if (flow.y + height > flow.bottom && flow.y > flow.top && height <= flow.bottom - flow.top)
            flow.newPage();
        // `shown` is the height already painted. A text of 2500 on pages with room for 1000 takes
        // at least three slices, more if breaking between lines shortens them enough.
        for (double shown = 0; shown < height;) {
            double part = std::min(height - shown, flow.bottom - flow.y);
            // The last slice needs no break. Before that a text is cut after a whole line, while a
            // table gets 0, which sends it to a fresh page where it takes the full height.
            if (shown + part < height)
                part = std::get_if<QString>(&block.content) ? LinesThatFit(document, shown, part) : 0;
            // Also catches a fixed top below the bottom margin, where the part is negative. The
            // test against flow.top keeps this from starting new pages forever, since newPage puts
            // y back there.
            if (part <= 0 && flow.y > flow.top) {
                flow.newPage();
                continue;
            }
            if (part <= 0) // not one line fits on a whole page
                part = flow.bottom - flow.y;
            painter.save();
            // Shifts the document so that its height `shown` lands on flow.y: with 900 shown and y
            // at 100 it moves up by 800. Save and restore keep the shifts from adding up.
            painter.translate(left * perMm, flow.y - shown);
            document.drawContents(&painter, QRectF(0, shown, width * perMm, part));
            painter.restore();
            shown += part;
            flow.y += part;
            if (shown < height)
                flow.newPage();
        }
    }
}

} // namespace

void SetUpPrinterForReport(const TReport &report, QPrinter *printer) {
    const QPageSize::PageSizeId size = report.pageSize == u"A4"      ? QPageSize::A4
                                       : report.pageSize == u"Legal" ? QPageSize::Legal
                                                                     : QPageSize::Letter;
    printer->setPageSize(QPageSize(size));
    // Puts the origin at the paper's corner, from which margins and block positions are measured;
    // otherwise the printer's own margins would be added to them.
    printer->setFullPage(true);
}

// `page` runs on through all the reports. pageStarted may be empty; it hears of page 1 even when
// the painter then fails to start.
bool PaintReports(const QList<TReport> &reports, const TReportContent &content, QPrinter *printer,
                  const std::function<void(int page)> &pageStarted) {
    int page = 1;
    if (pageStarted)
        pageStarted(page);
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    TPageFlow flow;
    // Dots per inch over 25.4 mm per inch: at 1200 dpi a millimetre is about 47.2 pixels.
    flow.perMm = printer->resolution() / 25.4;
    const auto setMargins = [&](const TReport &report) {
        const QRectF paper = printer->pageLayout().fullRect(QPageLayout::Millimeter);
        flow.top = report.margins.top * flow.perMm;
        flow.bottom = (paper.height() - report.margins.bottom) * flow.perMm;
        flow.y = flow.top;
    };
    // Holds references to this call's locals, so it must not be used after PaintReports returns.
    flow.newPage = [&] {
        printer->newPage();
        flow.y = flow.top;
        if (pageStarted)
            pageStarted(++page);
    };
    for (qsizetype r = 0; r < reports.size(); ++r) {
        if (r > 0) {
            // The size has to be set before newPage, because it applies from the next page on.
            if (reports[r].pageSize != reports[r - 1].pageSize)
                SetUpPrinterForReport(reports[r], printer);
            flow.newPage();
        }
        // Must follow newPage, which has put y at the top margin of the report before; this reads
        // the paper again and sets y for the new one.
        setMargins(reports[r]);
        PaintBlocks(reports[r], content, printer, flow, painter);
    }
    // The output is finished by end(), so the printer's state is looked at only after it.
    return painter.end() && printer->printerState() != QPrinter::Error;
}
