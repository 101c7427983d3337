// "Service Connection": the visit's service-connection questions. The controls are in place; the
// questions and their answers come with the encounter data.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfrmGVX : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGVX(QWidget *owner = nullptr);

    QPlainTextEdit *memSvcConn;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
