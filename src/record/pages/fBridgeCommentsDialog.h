// "Bridging Comments": the comments on bridging the patient with low-molecular-weight heparin,
// edited in a memo and filed with the profile.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TBridgeCommentDlg : public QDialog {
    Q_OBJECT
public:
    explicit TBridgeCommentDlg(QWidget *owner = nullptr);

    QPlainTextEdit *memBridge;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
