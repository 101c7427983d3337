// The one tip window of the process that shows a list item's whole text over the item.
#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class TQXItemTip : public QWidget {
    Q_OBJECT
public:
    // Every list control holds one of these while it lives: the first creates the shared tip and
    // the last one gone frees it.
    class User {
    public:
        User();
        ~User();
        User(const User &) = delete;
        User &operator=(const User &) = delete;
        TQXItemTip *tip() const;
    };

    // Shows text over itemRect (in owner's coordinates), at least as wide as minWidth.
    void ShowOver(QWidget *owner, const QRect &itemRect, int minWidth, const QString &text, bool selected,
                  const QColor &color, const QList<int> &stopsInPixels, int averageCharWidth);
    void HideFor(const QWidget *owner);
    const QWidget *Owner() const { return FOwner; }
    QString Text() const { return FText; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TQXItemTip();

    QPointer<QWidget> FOwner;
    QString FText;
    bool FSelected = false;
    QColor FColor;
    QList<int> FStops;
    int FAverageCharWidth = 1;
};
