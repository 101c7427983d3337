// Reaching a window's controls as a screen reader does, by name: a test that names a control twice
// would silently take the first one, so a name must be unique where it is looked up, and a name
// used on several pages is looked up inside its page or group.
#pragma once

#include <QAction>
#include <QObject>
#include <QString>
#include <QTest>
#include <QWidget>

// The one child of `parent` called `name`; nullptr after recording the failure when there is none
// or more than one.
template <class T> T *uniqueChild(const QObject *parent, const QString &name, const char *file, int line) {
    if (!parent)
        return nullptr;
    const QList<T *> found = parent->findChildren<T *>(name);
    if (found.size() == 1)
        return found.first();
    QTest::qFail(qPrintable(found.isEmpty() ? QStringLiteral("no control named ") + name
                                            : QStringLiteral("more than one control named ") + name),
                 file, line);
    return nullptr;
}

// The control `name` inside the page or group `container` of `root`.
template <class T>
T *uniqueChildIn(const QObject *root, const QString &container, const QString &name, const char *file,
                 int line) {
    return uniqueChild<T>(uniqueChild<QWidget>(root, container, file, line), name, file, line);
}

// Declares `variable` as the named control; the test function ends when it cannot be told apart.
#define REQUIRE_CONTROL(variable, Type, parent, name)                                                        \
    auto *variable = uniqueChild<Type>(parent, name, __FILE__, __LINE__);                                    \
    if (!variable)                                                                                           \
        return;

#define REQUIRE_CONTROL_IN(variable, Type, root, container, name)                                            \
    auto *variable = uniqueChildIn<Type>(root, container, name, __FILE__, __LINE__);                         \
    if (!variable)                                                                                           \
        return;

// For helpers that return a value: the control, or a failure recorded and a null pointer the
// caller checks.
#define CONTROL(Type, parent, name) uniqueChild<Type>(parent, name, __FILE__, __LINE__)
#define CONTROL_IN(Type, root, container, name) uniqueChildIn<Type>(root, container, name, __FILE__, __LINE__)
