#include "FlowsheetPage.h"

#include "FlowsheetPageEditPanel.h"
#include "MessageBox.h"
#include "PageControls.h"
#include "QZUtils.h"
#include "WorkstationFormats.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Above this entry index the grid opens on its last rows, showing that many entries above the
// last one.
constexpr int LastIndexBeforeScrolling = 8;
constexpr int RowsAboveTheLast = 7;
constexpr int InrColumn = 1;
constexpr int DoseColumn = 3;
constexpr int CompColumn = 4;

} // namespace

QString TFlowsheetPage::ShownCell(int column, const QString &recordText) {
    return column == InrColumn || column == DoseColumn ? RecordNumbers::toWorkstation(recordText)
                                                       : recordText;
}

TFlowsheetPage::TFlowsheetPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsFlow"));
    auto *columns = new QHBoxLayout(this);
    auto *layout = new QVBoxLayout;
    columns->addLayout(layout, 1);
    auto *heading = new QHBoxLayout;
    lblACAct = label(QStringLiteral("Anticoagulation Activity (in order of INR entry)"), "lblACAct", this);
    btnEdit = named(new QPushButton(QStringLiteral("Ed&it"), this), "btnEdit");
    btnEdit->setAccessibleName(QStringLiteral("Edit flowsheet entries"));
    heading->addWidget(lblACAct, 1);
    heading->addWidget(btnEdit);
    layout->addLayout(heading);

    stgAC = named(new QTableWidget(0, 5, this), "stgAC");
    stgAC->setHorizontalHeaderLabels({QStringLiteral("INR date"), QStringLiteral("INR"),
                                      QStringLiteral("Pt Notice"), QStringLiteral("TWD"),
                                      QStringLiteral("Comp")});
    // The widths are those of the clinic's usual font, grown with the font in use.
    const FontScale scale(QFont(QStringLiteral("MS Sans Serif"), 8), stgAC->font());
    const int widths[5] = {66, 53, 53, 53, 42};
    for (int c = 0; c < 5; ++c)
        stgAC->setColumnWidth(c, scale.horizontal(widths[c]));
    stgAC->verticalHeader()->hide();
    stgAC->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    stgAC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgAC->setSelectionMode(QAbstractItemView::SingleSelection);
    stgAC->setAccessibleName(QStringLiteral("Anticoagulation activity"));
    stgAC->installEventFilter(this);
    layout->addWidget(stgAC, 2);
    lblACAct->setBuddy(stgAC);

    lblFlowComments = label(QStringLiteral("Comments:"), "lblFlowComments", this);
    memFlowComments = memo("memFlowComments", this, true);
    memFlowComments->setAccessibleName(QStringLiteral("Comments of the selected entry"));
    lblFlowComments->setBuddy(memFlowComments);
    layout->addWidget(lblFlowComments);
    layout->addWidget(memFlowComments, 1);

    gbxEdit = new TPastEntryPanel(this);
    gbxEdit->hide();
    columns->addWidget(gbxEdit, 1);

    connect(stgAC, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { stgACSelectCell(row, column); });
    ConnectEditPanel();
    SetEditMode(false);
}

void TFlowsheetPage::ShowFlowsheet(const TFlowsheetRecord &flowsheet) {
    FEntries = flowsheet.entries;
    // As many rows as the answer has lines: the rows after the last entry stay empty.
    stgAC->setRowCount(flowsheet.lineCount);
    QAbstractItemModel *cellsModel = stgAC->model();
    {
        // Thousands of cells, each announcing itself to the view, the header and the grid's own
        // signals, cost more than the cells: the grid hears of them all at once below.
        const QSignalBlocker quiet(cellsModel);
        for (int row = 0; row < FEntries.size(); ++row) {
            const QStringList cells = FEntries[row].gridCells();
            for (int column = 0; column < cells.size(); ++column) {
                auto *item = new QTableWidgetItem(ShownCell(column, cells[column]));
                // The mark is read out as what it means, not as a star.
                if (column == CompColumn && !item->text().trimmed().isEmpty())
                    item->setData(Qt::AccessibleTextRole, QStringLiteral("Complications noted"));
                stgAC->setItem(row, column, item);
            }
        }
    }
    if (!FEntries.isEmpty())
        emit cellsModel->dataChanged(cellsModel->index(0, 0),
                                     cellsModel->index(int(FEntries.size()) - 1, stgAC->columnCount() - 1));
    // The newest entries are the ones the user came for. Grid rows count the header row, so the
    // top grid row "entries - 7" is the table's row "entries - 8".
    const int lastIndex = int(FEntries.size()) - 1;
    if (lastIndex > LastIndexBeforeScrolling)
        FFlowTopRow = lastIndex - RowsAboveTheLast;
}

void TFlowsheetPage::EnterNewPatientMode() {
    memFlowComments->hide();
    lblFlowComments->hide();
}

void TFlowsheetPage::stgACSelectCell(int row, int column) {
    if (row < 0)
        return;
    if (row >= FEntries.size()) {
        ShowMessageBox(QStringLiteral("No results for this entry"), QStringLiteral("No Results"),
                       MessageFlags::Ok | MessageFlags::IconWarning);
        return;
    }
    const TFlowEntry &entry = FEntries[row];
    const QTableWidgetItem *cell = stgAC->item(row, column);
    const bool complications = column == CompColumn && cell && cell->text() == QLatin1String(" *");
    lblFlowComments->setText(complications ? QStringLiteral("Complications Noted:")
                                           : QStringLiteral("Comments:"));
    memFlowComments->setPlainText((complications ? entry.complications : entry.comments).join(u'\n'));
}

void TFlowsheetPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Coming back to the program from elsewhere is not coming to the page.
    if (event->spontaneous())
        return;
    const bool noEntries = FEntries.isEmpty();
    btnEdit->setEnabled(!noEntries && !EditPanelOpen());
    if (noEntries)
        QTimer::singleShot(0, this, [this] { WarnNoEntries(); });
}

void TFlowsheetPage::WarnNoEntries() {
    ShowMessageBox(QStringLiteral("This tab is designed for editing existing flowsheet entries,\r\nbut none "
                                  "are yet available for this patient.\r\n\r\nPlease use the Enter "
                                  "Information tab to create an initial entry."),
                   QStringLiteral("No Flowsheet Entries"), MessageFlags::Ok);
}

bool TFlowsheetPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == stgAC && event->type() == QEvent::KeyPress && FEditing) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            OpenRowForEditing(stgAC->currentRow());
            return true;
        }
    }
    // A grid scrolls only once it is laid out, the first time it shows.
    if (watched == stgAC && event->type() == QEvent::Show && FFlowTopRow >= 0)
        QTimer::singleShot(0, this, [this] {
            stgAC->scrollTo(stgAC->model()->index(std::exchange(FFlowTopRow, -1), 0),
                            QAbstractItemView::PositionAtTop);
        });
    return QWidget::eventFilter(watched, event);
}
