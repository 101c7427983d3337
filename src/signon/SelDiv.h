// The "Select Division" window: a user who works in several divisions picks the one to sign on to.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

struct DivisionItems {
    QStringList items; // "(station) name", sorted
    int preselected = -1;
};
// The items of division lines (record number ^ name ^ station number ^ default flag); the
// default-flagged one is pre-selected, the last such when there are several.
DivisionItems DivisionListItems(const QStringList &divisionLines);

class TSelDivForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelDivForm(const QStringList &divisionLines, QWidget *parent = nullptr);

    // The picked item; empty unless OK closed the window.
    QString SelectedDivision;

    QLabel *lblMustSelect;
    QListWidget *DivListBox;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QPushButton *btnHelp;

private:
    void btnOKClick();
};

// The division window over the lines; the picked item or empty.
QString SelectDivision(const QStringList &divisionLines);
