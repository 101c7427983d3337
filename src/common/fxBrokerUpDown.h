// A pair of arrow buttons that steps the whole number in the edit it is attached to; the up and
// down cursor keys in that edit step it too. The edit still takes any text the user types.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget *parent = nullptr);

    void SetAssociate(QLineEdit *edit);
    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    int Position() const { return FPosition; }
    // Kept between Min and Max; shown in the attached edit.
    void SetPosition(int value);
    // From the number in the edit, or the last position when the edit holds no number.
    void Step(int delta);

    QToolButton *btnUp;
    QToolButton *btnDown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *FAssociate = nullptr;
    int FMin = 0;
    int FMax = 32767;
    int FPosition = 0;
};
