// The "Demographics" page: the percent in goal, the show rate, the last HCT, the INR chart and the
// instructions for a patient new to the clinic.
#pragma once

#include "InrChartPoints.h"
#include "LabResults.h"

#include <QList>
#include <QWidget>

class QChart;
class QChartView;
class QDateTimeAxis;
class QGraphicsSimpleTextItem;
class QGroupBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QValueAxis;

class TDemographicsPage : public QWidget {
    Q_OBJECT
public:
    explicit TDemographicsPage(QWidget *parent = nullptr);

    void ShowLastHct(const TLastHct &hct);
    void ShowFigures(const TRateFigure &percentInGoal, const TRateFigure &showRate);
    void ShowReminderSet();
    // The percent in goal was counted against the goal before the user changed it.
    void GreyPercentInGoal();
    void EnterNewPatientMode();

    // The INR chart
    void ChartLabInrs(const QList<TInrReading> &readings);
    // An outside INR above the chart's top raises the top.
    void ChartOutsideInrs(const QList<TInrReading> &readings);
    void AddChartPoint(const QString &dayText, const QString &numericText, const QString &reportedText,
                       const QString &dateText);
    void SetChartGoal(const QString &goal);
    void SetChartMaximum(double maximum);

    QGroupBox *gbxPGoal;
    QLabel *lblPGoal;
    QLabel *lblPGoalCount;
    QGroupBox *gbxShowRate;
    QLabel *lblShowRate;
    QLabel *lblShowCount;
    QGroupBox *gbxHCT;
    QLabel *lblHCT;
    QLabel *lblHCTdate;
    QChartView *chrtINREnter;
    QLineSeries *serINR;
    TInrChartPoints SeriesPoints;
    QPushButton *btnRemind;
    QGroupBox *pnlNewPt;
    QPushButton *btnNewPtClose;

signals:
    // The user pressed the mouse on the page: the window goes back among the others.
    void workedIn();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QChart *CreateChart();
    void PlaceChartMarks();
    void btnNewPtCloseClick();
    // What a new patient's instructions cover while they are shown.
    QList<QWidget *> PatientFigures() const;

    QValueAxis *FInrAxis = nullptr;
    QDateTimeAxis *FDateAxis = nullptr;
    QList<QGraphicsSimpleTextItem *> FMarks;
};
