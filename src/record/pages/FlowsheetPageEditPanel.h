// The "Flowsheet" page's edit panel: the fields of one past entry as the user corrects them, its
// comments without the next-draw line, and the choices to delete it or remove its complications.
#pragma once

#include <QGroupBox>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TPastEntryPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TPastEntryPanel(QWidget *parent = nullptr);

private:
    // The flowsheet page fills and reads the panel it shows beside its grid.
    friend class TFlowsheetPage;

    QDateEdit *dtpEdit;
    QLineEdit *edtEditINR;
    QLineEdit *edtPN;
    QLineEdit *edtTWD;
    QPlainTextEdit *memEDIT;
    QLabel *lblEditDuz;
    QCheckBox *ckbEditDel;
    QCheckBox *ckbEditCompR;
    QPushButton *btnEditOK;
    QPushButton *btnEditCan;
};
