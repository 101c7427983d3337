/*
 * Scales child widgets with their panel. The first show records each child's geometry as fractions
 * of its container, and later resizes multiply those fractions by the new size; a resize before
 * that changes nothing. Both passes walk direct children and go down into group boxes only.
 */
#include "QXCtrlsAutoPanel.h"

#include <QGroupBox>
#include <QLabel>

TQXAutoPanel::TQXAutoPanel(QWidget *parent) : QWidget(parent) {}

void TQXAutoPanel::RecordSizes() {
    FRatios.clear();
    recordChildren(this);
    FRecorded = true;
}

void TQXAutoPanel::recordChildren(QWidget *container) {
    const QSize client = container->size();
    // An empty container would mean a division by zero. Its children get no ratio, and
    // placeChildren then leaves them alone.
    if (client.width() <= 0 || client.height() <= 0)
        return;
    const QList<QWidget *> children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child->isWindow())
            continue;
        const QRect g = child->geometry();
        // A child at left 50 in a container 200 wide gets 0.25, and lands at 75 when the width
        // becomes 300.
        FRatios.insert(child,
                       TSizeRatio{double(g.left()) / client.width(), double(g.top()) / client.height(),
                                  double(g.width()) / client.width(), double(g.height()) / client.height()});
        if (qobject_cast<QGroupBox *>(child))
            recordChildren(child);
    }
}

void TQXAutoPanel::placeChildren(QWidget *container) {
    const QSize client = container->size();
    const QList<QWidget *> children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        const auto ratio = FRatios.constFind(child);
        if (ratio == FRatios.constEnd())
            continue;
        const int left = qRound(ratio->CLeft * client.width());
        const int top = qRound(ratio->CTop * client.height());
        // Labels are sized by their text: they only move.
        if (qobject_cast<QLabel *>(child))
            child->move(left, top);
        else
            child->setGeometry(left, top, qRound(ratio->CWidth * client.width()),
                               qRound(ratio->CHeight * client.height()));
        // The box has its new size by now, which its own children are measured against.
        if (qobject_cast<QGroupBox *>(child))
            placeChildren(child);
    }
}

void TQXAutoPanel::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!FRecorded)
        RecordSizes();
}

void TQXAutoPanel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (FRecorded)
        placeChildren(this);
}
