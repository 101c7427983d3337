// A panel that keeps its children at the same fractions of its size when it is resized.
#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

struct TSizeRatio {
    double CLeft = 0;
    double CTop = 0;
    double CWidth = 0;
    double CHeight = 0;
};

class TQXAutoPanel : public QWidget {
    Q_OBJECT
public:
    explicit TQXAutoPanel(QWidget *parent = nullptr);

    // Takes each child's place as fractions of its container, descending into group boxes. Runs
    // by itself when the panel is first shown; call it again after adding children by code.
    void RecordSizes();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void recordChildren(QWidget *container);
    void placeChildren(QWidget *container);

    QHash<QWidget *, TSizeRatio> FRatios;
    bool FRecorded = false;
};
