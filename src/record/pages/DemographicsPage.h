// The "Demographics" page: the percent in goal, the time in therapeutic range, the show rate, the
// last HCT, the INR chart and the instructions for a patient new to the clinic.
#pragma once

#include "InrChartPoints.h"
#include "LabResults.h"
#include "TimeInRange.h"

#include <QGraphicsSimpleTextItem>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

#include <optional>

class QAreaSeries;
class QChart;
class QChartView;
class QDateTimeAxis;
class QGroupBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QValueAxis;

class TDemographicsPage : public QWidget {
    Q_OBJECT
public:
    explicit TDemographicsPage(QWidget *parent = nullptr);
    ~TDemographicsPage() override;
    // The button says "Set &Reminder": no reminder is set yet.
    bool OffersNewReminder() const;
    void ShowReminderCleared();
    // The last HCT as the page shows it: value and date.
    QPair<QString, QString> ShownHct() const;

    void ShowLastHct(const TLastHct &hct);
    void ShowFigures(const TRateFigure &percentInGoal, const TRateFigure &showRate);
    void ShowPercentInGoal(const TRateFigure &percentInGoal);
    // None: fewer than two INR values in the period, or no goal.
    // `goal` is the goal counted against, empty when no valid goal is known.
    void ShowTimeInRange(const QString &goal, const std::optional<TTimeInRange> &ttr);
    void ShowReminderSet();
    // The percent in goal was counted against the goal before the user changed it.
    void GreyPercentInGoal();
    void EnterNewPatientMode();

    // The INR chart
    void ChartLabInrs(const QList<TInrReading> &readings);
    // An outside INR above the chart's top raises the top.
    void ChartOutsideInrs(const QList<TInrReading> &readings);
    // The title and the shaded goal band follow the goal.
    void SetChartGoal(const QString &goal);
    void ClearChart();

    TInrChartPoints SeriesPoints;

    // The marks of the chart as drawn, by point index; hidden when crowded out.
    const QList<QGraphicsSimpleTextItem *> &ChartMarks() const { return FMarks; }

signals:
    // "Set &Reminder" or "View &Reminder".
    void reminderWanted();
    // The user pressed the mouse on the page: the window goes back among the others.
    void workedIn();
    // "&Switch": the percent in goal of stable visits only, or of all.
    void percentInGoalWanted(bool stableOnly);

protected:
    // Places the chart's marks when asked to once the window's layout has settled.
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QChart *CreateChart();
    void AddChartPoints(const QList<TInrReading> &readings);
    void RefreshChart();
    // For the plot's width as laid out, or the width given.
    void PlaceDateAxis();
    void PlaceDateAxis(double width);
    void PlaceGoalBand();
    void PlaceChartMarks();
    QSizeF MarkSize(const QString &text);
    void btnSwitchClick();
    void btnNewPtCloseClick();
    // What a new patient's instructions cover while they are shown.
    QList<QWidget *> PatientFigures() const;

    QValueAxis *FInrAxis = nullptr;
    QDateTimeAxis *FDateAxis = nullptr;
    QLineSeries *FBandLow = nullptr;
    QLineSeries *FBandHigh = nullptr;
    std::optional<TGoalRange> FGoal;
    QList<QGraphicsSimpleTextItem *> FMarks;
    // Measures a mark's text in the marks' font; outside any scene.
    QGraphicsSimpleTextItem FMarkMeasure;
    QHash<QString, QSizeF> FMarkSizes;
    // The chart has had its showing; the marks are asked for with the layout after it.
    bool FChartShown = false;
    bool FMarksAsked = false;
    // What the marks were last placed for.
    QRectF FPlacedPlot;
    QList<QPointF> FPlacedAnchors;
    QStringList FPlacedTexts;

    QGroupBox *gbxPGoal;
    QLabel *lblPGoal;
    QLabel *lblPGoalCount;
    QPushButton *btnSwitch;
    QGroupBox *gbxTTR;
    QLabel *lblTTR;
    QLabel *lblTTRPeriod;
    QGroupBox *gbxShowRate;
    QLabel *lblShowRate;
    QLabel *lblShowCount;
    QGroupBox *gbxHCT;
    QLabel *lblHCT;
    QLabel *lblHCTdate;
    QChartView *chrtINREnter;
    QLineSeries *serINR;
    // Points above the INR axis, drawn on its top edge.
    QScatterSeries *serINRAbove;
    // The goal range, behind the INRs.
    QAreaSeries *serGoalBand;
    QPushButton *btnRemind;
    QGroupBox *pnlNewPt;
    QPushButton *btnNewPtClose;
};
