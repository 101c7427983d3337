// "Bridging Comments": the comments on bridging the patient with low-molecular-weight heparin,
// edited in a memo and filed with the profile.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class TBridgeCommentDlg : public QDialog {
    Q_OBJECT
public:
    explicit TBridgeCommentDlg(QWidget *owner = nullptr);

    // The memo's lines as the user left them, without empty lines at the end.
    QStringList Lines() const;
    void ShowLines(const QStringList &lines);
    void Clear();

private:
    QPlainTextEdit *memBridge;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
