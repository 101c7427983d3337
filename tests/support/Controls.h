// Finding a window's controls as a screen reader does: by the name each control carries. A test
// that names a control twice would silently act on the first one, so a name must be unique where
// it is looked up; a name that several pages use is looked up along a path of names,
// "tsExit/gbxDC/edtSigDC", each inside the one before.
//
// Two forms, one lookup:
//  - REQUIRE_CONTROL(variable, Type, root, path) in a test function: a control that cannot be told
//    apart fails the test with its name and line, and the test function ends there; the other
//    tests still run.
//  - control<Type>(root, path) where a value is needed (helpers, expressions): the same failure is
//    recorded at the caller's line, then the run stops, since every step after it would act on a
//    null pointer.
#pragma once

#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <QtGlobal>

#include <source_location>

// The only control of type T at `path` under `root`, or nullptr after recording the failure.
template <class T = QWidget>
T *findControl(const QObject &root, const QString &path,
               const std::source_location where = std::source_location::current()) {
    const QObject *parent = &root;
    const QStringList names = path.split(u'/');
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool last = i == names.size() - 1;
        const QList<T *> typed = last ? parent->findChildren<T *>(names[i]) : QList<T *>();
        const QList<QObject *> found = last ? QList<QObject *>() : parent->findChildren<QObject *>(names[i]);
        const qsizetype count = last ? typed.size() : found.size();
        if (count != 1) {
            QTest::qFail(qPrintable((count == 0 ? QStringLiteral("no control named ")
                                                : QStringLiteral("more than one control named ")) +
                                    names[i] +
                                    (names.size() > 1 ? QStringLiteral(" in ") + path : QString())),
                         where.file_name(), int(where.line()));
            return nullptr;
        }
        if (last)
            return typed.first();
        parent = found.first();
    }
    return nullptr;
}

template <class T = QWidget>
T *control(const QObject &root, const QString &path,
           const std::source_location where = std::source_location::current()) {
    T *found = findControl<T>(root, path, where);
    if (!found)
        qFatal("%s:%u: the control %s cannot be told apart", where.file_name(), unsigned(where.line()),
               qPrintable(path));
    return found;
}

#define REQUIRE_CONTROL(variable, Type, root, path)                                                          \
    auto *variable = findControl<Type>(root, path);                                                          \
    if (!variable)                                                                                           \
        return;

// The series named so in the chart of the named chart view: a chart's series are no children of
// the window.
template <class T>
T *chartSeries(const QObject &root, const QString &chartView, const QString &name,
               const std::source_location where = std::source_location::current()) {
    for (QAbstractSeries *series : control<QChartView>(root, chartView, where)->chart()->series())
        if (series->objectName() == name)
            if (auto *typed = qobject_cast<T *>(series))
                return typed;
    QTest::qFail(qPrintable(QStringLiteral("no series named ") + name + QStringLiteral(" in ") + chartView),
                 where.file_name(), int(where.line()));
    qFatal("no series named %s in %s", qPrintable(name), qPrintable(chartView));
}

// Brings the named page forward, and every page it sits in, as clicking their tabs does.
inline void showPage(QWidget &window, const QString &pageName,
                     const std::source_location where = std::source_location::current()) {
    for (QWidget *child = control<QWidget>(window, pageName, where); child && child != &window;
         child = child->parentWidget()) {
        QWidget *stack = child->parentWidget();
        if (auto *tabs = qobject_cast<QTabWidget *>(stack ? stack->parentWidget() : nullptr);
            tabs && tabs->indexOf(child) >= 0)
            tabs->setCurrentWidget(child);
    }
}

// The object name of the page in front of the window's page tabs, or of the named tabs inside.
inline QString currentPage(const QWidget &window, const QString &tabs = QStringLiteral("pcMain"),
                           const std::source_location where = std::source_location::current()) {
    const QWidget *page = control<QTabWidget>(window, tabs, where)->currentWidget();
    return page ? page->objectName() : QString();
}
