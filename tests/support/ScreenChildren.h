#pragma once
// A screen's own widget, found by its object name as a test leader finds it
// by sight: tests never reach into another class's members.
#include <QObject>
#include <QTest>

template <class T>
T *childOf(const QObject *screen, const char *objectName)
{
    T *child = screen->findChild<T *>(QString::fromLatin1(objectName));
    if (!child)
        qFatal("no widget %s on screen %s", objectName, qPrintable(screen->objectName()));
    return child;
}
