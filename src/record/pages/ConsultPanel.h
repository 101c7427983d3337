// The consult panel of the "Exit" page: the patient's pending consults, one of which the visit's
// intake note resolves.
#pragma once

#include "FloatingPanel.h"

#include <QStringList>

class QListWidget;
class QPushButton;

class TConsultPanel : public TFloatingPanel {
    Q_OBJECT
public:
    explicit TConsultPanel(QWidget *page);
    void FocusList();

    // The server's consult lines, each shown by what the user reads of it; none empties the list.
    void ShowConsults(const QStringList &lines);
    QStringList Lines() const { return FLines; }

signals:
    // "&OK": the only line, or the highlighted one; the panel is hidden.
    void consultChosen(const QString &line);
    // "&Cancel": the panel is hidden.
    void cancelled();

private:
    void btnConsultOKClick();

    QStringList FLines;

    QListWidget *lbxConsult;
    QPushButton *btnConsultOK;
    QPushButton *btnConsultCancel;
};
