// A panel that comes up over its page (not in the page's layout) while the user answers it, as the
// reminder and the consult panels do; it stays centred when the page is resized.
#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

class TFloatingPanel : public QFrame {
    Q_OBJECT
public:
    TFloatingPanel(const QString &title, QWidget *page);

    // Shown above the page's controls, in the middle of the page.
    void ShowOverPage();
    QString title() const;

    // The panel's controls go below its title.
    QVBoxLayout *Body() const { return FBody; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Centre();

    QLabel *FTitle;
    QVBoxLayout *FBody;
};
