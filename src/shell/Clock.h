#pragma once
// The one source of "now": the stopwatch, today's date and the administration
// date all read it, so tests can set the date and move time.
#include <QDateTime>

#include <chrono>

class Clock
{
public:
    virtual ~Clock() = default;
    // Local wall-clock time with millisecond resolution: dates and times of day
    // that go into the records.
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // Nanoseconds on a clock that only moves forward, at the pace of real time,
    // from an arbitrary origin. Durations are measured on it, so a wall clock
    // that is set, synchronised or moved for daylight saving does not enter them.
    virtual qint64 steadyNs() const = 0;
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 steadyNs() const override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};
