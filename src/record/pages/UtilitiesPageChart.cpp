// The 45-day load drawn beside its lines: one bar a day, the date against the number of patients
// whose next draw falls on it, a day without any drawn as an empty place so gaps show.
#include "UtilitiesPage.h"

#include "ClinicWorkload.h"
#include "PageControls.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

#include <algorithm>

QChartView *TUtilitiesPage::CreateLoadChart(QWidget *parent) {
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Patients scheduled per day"));
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    auto *series = new QBarSeries(chart);
    series->setObjectName(QStringLiteral("serLoad"));
    series->setBarWidth(0.8);
    FLoadBars = new QBarSet(QStringLiteral("Patients"), series);
    FLoadBars->setColor(QColor(0x3A, 0x6E, 0xA5));
    series->append(FLoadBars);
    chart->addSeries(series);
    // Bars stand at whole numbers, one a day; the dates are written under every seventh.
    auto *dates = new QCategoryAxis(chart);
    dates->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    dates->setGridLineVisible(false);
    chart->addAxis(dates, Qt::AlignBottom);
    series->attachAxis(dates);
    auto *patients = new QValueAxis(chart);
    patients->setLabelFormat(QStringLiteral("%d"));
    patients->setTitleText(QStringLiteral("Patients"));
    chart->addAxis(patients, Qt::AlignLeft);
    series->attachAxis(patients);

    auto *view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("chtLoad"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(320, 260);
    exposeAsChart(view);
    view->setAccessibleName(QStringLiteral("Chart of the 45 day clinic load"));
    return view;
}

void TUtilitiesPage::ChartClinicLoad(const QList<TClinicLoadDay> &days) {
    QChart *chart = chtLoad->chart();
    auto *dates = qobject_cast<QCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
    auto *patients = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
    FLoadBars->remove(0, FLoadBars->count());
    for (const QString &label : dates->categoriesLabels())
        dates->remove(label);
    constexpr int DaysBetweenDates = 7;
    int most = 0;
    QStringList spoken;
    for (qsizetype i = 0; i < days.size(); ++i) {
        const TClinicLoadDay &day = days[i];
        *FLoadBars << day.patients;
        if (i % DaysBetweenDates == 0)
            dates->append(day.date.toString(QStringLiteral("M/d")), double(i));
        most = std::max(most, day.patients);
        if (day.patients > 0)
            spoken << day.date.toString(QStringLiteral("M/d")) + QStringLiteral(": ") +
                          QString::number(day.patients);
    }
    dates->setRange(-0.5, double(std::max<qsizetype>(days.size(), 1)) - 0.5);
    // Whole patients only: steps of one on a small day's scale, else four whole steps.
    constexpr int MostSingleSteps = 8;
    const int top = most <= MostSingleSteps ? std::max(2, most) : (most + 3) / 4 * 4;
    patients->setRange(0, top);
    patients->setTickCount(most <= MostSingleSteps ? top + 1 : 5);
    chtLoad->setAccessibleDescription(spoken.isEmpty() ? QStringLiteral("No patients scheduled")
                                                       : spoken.join(QStringLiteral(", ")));
}
