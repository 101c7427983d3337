// The "Flowsheet" page: the patient's visits in order of INR entry and the comments or
// complications of the one selected; in edit mode, correcting or deleting one of them.
#pragma once

#include "FlowsheetRecord.h"
#include "PastEntryEdits.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TPastEntryPanel;

class TFlowsheetPage : public QWidget {
    Q_OBJECT
public:
    explicit TFlowsheetPage(QWidget *parent = nullptr);

    void ShowFlowsheet(const TFlowsheetRecord &flowsheet);
    void EnterNewPatientMode();

    bool InEditMode() const { return FEditing; }
    // The change the window filed: the row shows it and the panel closes.
    void ChangeFiled(const TEntryEdit &edit);

signals:
    // "&OK" confirmed: the panel's values, for the window to complete with the session's and file.
    // It calls ChangeFiled when the server took the change; otherwise the panel stays as it is.
    void changeConfirmed(const TEntryEdit &edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A grid cell as the user reads it: the INR and the weekly dose in the workstation's number
    // format, the record's form kept in the entries.
    static QString ShownCell(int column, const QString &recordText);
    void stgACSelectCell(int row, int column);
    void WarnNoEntries();

    // Edit mode (FlowsheetPageEditing.cpp).
    void ConnectEditPanel();
    void btnEditClick();
    void SetEditMode(bool editing);
    void OpenRowForEditing(int row);
    // Asks and hands the change to the window; true when it was filed.
    bool ApplyChange();
    void ckbEditDelClick();
    void CloseEditPanel();
    bool EditPanelOpen() const;

    bool FEditing = false;
    int FEditRow = -1;
    QString FEditEntryNumber;
    QString FEditStoredDate;
    QString FKeptNextDrawLine;
    bool FChangeFiled = false;

    QList<TFlowEntry> FEntries;
    // The grid's top row once the grid has its size; -1 to leave it.
    int FFlowTopRow = -1;

    QLabel *lblACAct;
    QTableWidget *stgAC;
    QLabel *lblFlowComments;
    QPlainTextEdit *memFlowComments;
    QPushButton *btnEdit;
    TPastEntryPanel *gbxEdit;
};
