/*
 * Keeps a hidden framed panel as a child of a page, lays it over the page's middle when asked, and
 * watches the page's resize events so that a visible panel moves with it.
 */
#include "FloatingPanel.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

TFloatingPanel::TFloatingPanel(const QString &title, QWidget *page) : QFrame(page) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    setAccessibleName(title);
    FTitle = new QLabel(title, this);
    QFont bold = FTitle->font();
    bold.setBold(true);
    FTitle->setFont(bold);
    FBody = new QVBoxLayout(this);
    FBody->addWidget(FTitle);
    hide();
    page->installEventFilter(this);
}

void TFloatingPanel::ShowOverPage() {
    adjustSize();
    Centre();
    raise();
    show();
}

bool TFloatingPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        Centre();
    return QFrame::eventFilter(watched, event);
}

QString TFloatingPanel::title() const {
    return FTitle->text();
}

// The size is capped at the page's, so neither offset goes negative: a 300 by 200 hint on an 800
// by 600 page lands at (250, 200).
void TFloatingPanel::Centre() {
    const QSize room = parentWidget()->size();
    const QSize size = sizeHint().boundedTo(room);
    resize(size);
    move((room.width() - size.width()) / 2, (room.height() - size.height()) / 2);
}
