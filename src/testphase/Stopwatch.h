#pragma once
// Times the child's answer to one item. The start and stop moments are kept
// as local date and time of day for the record, but the elapsed time comes from
// the clock's steady reading: an answer timed across midnight, or while the
// wall clock is set or moved for daylight saving, is still measured right.
// The test phase polls it every 100 ms; it owns no timer.
#include <QObject>

class Clock;

class Stopwatch : public QObject
{
    Q_OBJECT
public:
    explicit Stopwatch(QObject *owner = nullptr, const Clock *clock = nullptr);

    void reset();
    void start();
    void stop();
    // Seconds between the start and the stop (or now, while running).
    double elapsedSeconds() const;

    bool running = false;
    // Fractions of a day and day numbers of the last start and stop, from the calendar clock.
    double StartTime = 0, StartDate = 0, StopTime = 0, StopDate = 0;
    // The steady clock at the last start and stop (nanoseconds); StopSteadyNs is 0 while running.
    qint64 StartSteadyNs = 0, StopSteadyNs = 0;

    // The message of a reading that cannot be an answer time; the test phases show it.
    static QString rangeErrorMessage();

private:
    const Clock &clock() const;
    const Clock *m_clock;
    bool m_started = false;
};
