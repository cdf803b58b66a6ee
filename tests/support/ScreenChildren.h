#pragma once
// A screen's own widget, found by its object name as a test leader finds it
// by sight: tests never reach into another class's members.
#include <QObject>
#include <QString>
#include <QTest>

template <class T> T *childOf(const QObject *screen, const QString &objectName)
{
    T *child = screen->findChild<T *>(objectName);
    if (!child)
        qFatal("no widget %s on screen %s", qPrintable(objectName), qPrintable(screen->objectName()));
    return child;
}

template <class T> T *childOf(const QObject *screen, const char *objectName)
{
    return childOf<T>(screen, QString::fromLatin1(objectName));
}
