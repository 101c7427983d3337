/*
 * Builds the grid of visits with its comment box and fills it from a flowsheet record, one row per
 * entry. A grid that is not yet laid out cannot be scrolled, so filling only notes the wanted top
 * row in FFlowTopRow, and the event filter on the grid scrolls to it at the next show. The
 * flowsheet therefore has to be filled in before the page shows if the grid is to open at its
 * newest rows.
 */
#include "FlowsheetPage.h"

#include "PageControls.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

TFlowsheetPage::TFlowsheetPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsFlow"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QHBoxLayout;
    lblACAct = label(QStringLiteral("Anticoagulation Activity (in order of INR entry)"), "lblACAct", this);
    btnEdit = named(new QPushButton(QStringLiteral("&Edit"), this), "btnEdit");
    heading->addWidget(lblACAct, 1);
    heading->addWidget(btnEdit);
    layout->addLayout(heading);

    stgAC = named(new QTableWidget(1, 5, this), "stgAC");
    stgAC->setHorizontalHeaderLabels({QStringLiteral("INR date"), QStringLiteral("INR"),
                                      QStringLiteral("Pt Notice"), QStringLiteral("TWD"),
                                      QStringLiteral("Comp")});
    // Integer arithmetic scales each width by one and a half and drops the fraction: 66 gives 99,
    // 53 gives 79, 42 gives 63.
    const int widths[5] = {66, 53, 53, 53, 42};
    for (int c = 0; c < 5; ++c)
        stgAC->setColumnWidth(c, widths[c] * 3 / 2);
    stgAC->verticalHeader()->hide();
    stgAC->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    stgAC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgAC->setRowCount(0);
    stgAC->setAccessibleName(QStringLiteral("Anticoagulation activity"));
    stgAC->installEventFilter(this);
    layout->addWidget(stgAC, 2);

    lblFlowComments = label(QStringLiteral("Comments:"), "lblFlowComments", this);
    memFlowComments = memo("memFlowComments", this, true);
    lblFlowComments->setBuddy(memFlowComments);
    layout->addWidget(lblFlowComments);
    layout->addWidget(memFlowComments, 1);
}

// With 20 entries the noted top row is 13, so the last seven, rows 13 to 19, come into view; with
// eight or fewer no row is noted.
void TFlowsheetPage::ShowFlowsheet(const TFlowsheetRecord &flowsheet) {
    stgAC->setRowCount(flowsheet.lineCount);
    for (int row = 0; row < flowsheet.entries.size(); ++row) {
        const QStringList cells = flowsheet.entries[row].gridCells();
        for (int column = 0; column < cells.size(); ++column)
            stgAC->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // The newest entries are the ones the user came for.
    if (flowsheet.entries.size() > 8)
        FFlowTopRow = int(flowsheet.entries.size()) - 7;
}

void TFlowsheetPage::EnterNewPatientMode() {
    memFlowComments->hide();
    lblFlowComments->hide();
}

bool TFlowsheetPage::eventFilter(QObject *watched, QEvent *event) {
    // A grid scrolls only once it is laid out, the first time it shows.
    if (watched == stgAC && event->type() == QEvent::Show && FFlowTopRow >= 0)
        QTimer::singleShot(0, this, [this] {
            // The exchange hands over the row and resets it to -1, so a later show leaves the
            // user's own scrolling alone.
            stgAC->scrollTo(stgAC->model()->index(std::exchange(FFlowTopRow, -1), 0),
                            QAbstractItemView::PositionAtTop);
        });
    return QWidget::eventFilter(watched, event);
}
