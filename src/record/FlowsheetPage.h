// The "Flowsheet" page: the patient's visits in order of INR entry and the comments or
// complications of the one selected.
#pragma once

#include "FlowsheetRecord.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TFlowsheetPage : public QWidget {
    Q_OBJECT
public:
    explicit TFlowsheetPage(QWidget *parent = nullptr);

    void ShowFlowsheet(const TFlowsheetRecord &flowsheet);
    void EnterNewPatientMode();

    QLabel *lblACAct;
    QTableWidget *stgAC;
    QLabel *lblFlowComments;
    QPlainTextEdit *memFlowComments;
    QPushButton *btnEdit;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void stgACSelectCell(int row, int column);
    void WarnNoEntries();

    QList<TFlowEntry> FEntries;
    // The grid's top row once the grid has its size; -1 to leave it.
    int FFlowTopRow = -1;
};
