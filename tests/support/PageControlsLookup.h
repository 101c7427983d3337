// Finding the main window's controls as the user sees them: by the name each control carries, and
// the page a control sits on brought forward as its tab would be.
#pragma once

#include <QAbstractSeries>
#include <QByteArray>
#include <QChart>
#include <QChartView>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>
#include <QtGlobal>

// The only control of type T named so under `root`. A path "tsExit/gbxDC/edtSigDC" looks each
// name up inside the one before, for a name that more than one page uses. A control that is
// missing, or a name that is not unique, stops the run with the name: every step after it would
// act on the wrong control or on none.
template <class T = QWidget> T *control(const QObject &root, const QString &path) {
    const QObject *parent = &root;
    const QStringList names = path.split(u'/');
    for (int i = 0; i < names.size(); ++i) {
        const bool last = i == names.size() - 1;
        const QList<QObject *> found = last ? QList<QObject *>() : parent->findChildren<QObject *>(names[i]);
        QList<T *> typed;
        if (last)
            typed = parent->findChildren<T *>(names[i]);
        const qsizetype count = last ? typed.size() : found.size();
        if (count != 1)
            qFatal("%s controls named %s", count == 0 ? "no" : "several", qPrintable(path));
        if (last)
            return typed.first();
        parent = found.first();
    }
    return nullptr;
}

// The series named so in the chart of the named chart view: a chart's series are no children of
// the window.
template <class T> T *chartSeries(const QObject &root, const QString &chartView, const QString &name) {
    for (QAbstractSeries *series : control<QChartView>(root, chartView)->chart()->series())
        if (series->objectName() == name)
            if (auto *typed = qobject_cast<T *>(series))
                return typed;
    qFatal("no series named %s in %s", qPrintable(name), qPrintable(chartView));
}

// Brings the named page forward, and every page it sits in, as clicking their tabs does.
inline void showPage(QWidget &window, const QString &pageName) {
    for (QWidget *child = control<QWidget>(window, pageName); child && child != &window;
         child = child->parentWidget()) {
        QWidget *stack = child->parentWidget();
        if (auto *tabs = qobject_cast<QTabWidget *>(stack ? stack->parentWidget() : nullptr);
            tabs && tabs->indexOf(child) >= 0)
            tabs->setCurrentWidget(child);
    }
}

// The object name of the page in front of the window's page tabs.
inline QString currentPage(const QWidget &window) {
    return control<QTabWidget>(window, QStringLiteral("pcMain"))->currentWidget()->objectName();
}
