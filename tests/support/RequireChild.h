// Finding a control by name in a test: a missing control fails the test with its name instead of
// crashing on a null pointer further on.
#pragma once

#include <QObject>
#include <QString>
#include <QTest>

// The named child, or nullptr after recording the failure "no control named X".
template <class T> T *requireChild(const QObject *parent, const QString &name, const char *file, int line) {
    T *child = parent->findChild<T *>(name);
    if (!child)
        QTest::qFail(qPrintable(QStringLiteral("no control named ") + name), file, line);
    return child;
}

// Declares `variable` as the named control; the test function ends when there is none.
#define REQUIRE_CHILD(variable, Type, parent, name)                                                          \
    auto *variable = requireChild<Type>(parent, name, __FILE__, __LINE__);                                   \
    if (!variable)                                                                                           \
        return;
