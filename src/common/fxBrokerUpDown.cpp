/*
 * Keeps a bounded number in step with the text of an attached line edit. Button clicks and the Up
 * and Down keys caught by the event filter end in Step, which starts from what the edit shows;
 * SetPosition then clamps the result and writes it back. Typing alone does not touch the stored
 * position, which catches up at the next step.
 */
#include "fxBrokerUpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TUpDown::TUpDown(QWidget *parent) : QWidget(parent) {
    btnUp = new QToolButton(this);
    btnUp->setObjectName("btnUp");
    btnUp->setArrowType(Qt::UpArrow);
    btnUp->setAutoRepeat(true);
    btnDown = new QToolButton(this);
    btnDown->setObjectName("btnDown");
    btnDown->setArrowType(Qt::DownArrow);
    btnDown->setAutoRepeat(true);
    // Without focus of their own, the arrows leave the keyboard focus in the edit when clicked.
    for (QToolButton *button : {btnUp, btnDown}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    connect(btnUp, &QToolButton::clicked, this, [this] { Step(1); });
    connect(btnDown, &QToolButton::clicked, this, [this] { Step(-1); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(btnUp);
    layout->addWidget(btnDown);
}

void TUpDown::SetAssociate(QLineEdit *edit) {
    if (FAssociate)
        FAssociate->removeEventFilter(this);
    FAssociate = edit;
    if (FAssociate) {
        FAssociate->installEventFilter(this);
        FAssociate->setText(QString::number(FPosition));
    }
}

void TUpDown::SetMin(int value) {
    FMin = value;
    SetPosition(FPosition);
}

void TUpDown::SetMax(int value) {
    FMax = value;
    SetPosition(FPosition);
}

void TUpDown::SetPosition(int value) {
    // The inner qMax keeps the upper bound from falling below FMin: with FMin 5 and FMax 3 the
    // position becomes 5.
    FPosition = qBound(FMin, value, qMax(FMin, FMax));
    if (FAssociate)
        FAssociate->setText(QString::number(FPosition));
}

void TUpDown::Step(int delta) {
    bool ok = false;
    const int shown = FAssociate ? FAssociate->text().trimmed().toInt(&ok) : 0;
    // With 12 typed over a stored 5, a step up gives 13; with an empty edit it gives 6.
    SetPosition((ok ? shown : FPosition) + delta);
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event) {
    if (watched == FAssociate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
