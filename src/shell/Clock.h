#pragma once
// The one source of "now": the stopwatch, today's date and the administration
// date all read it, so tests can set the date and move time.
#include <QDateTime>

class Clock
{
public:
    virtual ~Clock() = default;
    // Local wall-clock time with millisecond resolution.
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
