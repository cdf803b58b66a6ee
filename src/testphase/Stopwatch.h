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
    explicit Stopwatch(QObject *parent = nullptr, const Clock *clock = nullptr);

    void reset();
    // Does nothing while running: the first start moment stays in force.
    void start();
    void stop();
    bool isRunning() const { return m_running; }
    // Seconds between the start and the stop (or now, while running).
    double elapsedSeconds() const;

    // The last start and stop on the calendar clock: the time of day as a
    // fraction of a day and the date as a day number. The stop moment is 0
    // while running and before the first stop.
    double startTimeOfDay() const { return m_startTimeOfDay; }
    double startDayNumber() const { return m_startDayNumber; }
    double stopTimeOfDay() const { return m_stopTimeOfDay; }
    double stopDayNumber() const { return m_stopDayNumber; }
    // The steady clock at the last start (nanoseconds), the moment the answer time counts from.
    qint64 startSteadyNs() const { return m_startSteadyNs; }

    // The message of a reading that cannot be an answer time; the test phases show it.
    static QString rangeErrorMessage();

private:
    const Clock &clock() const;
    const Clock *m_clock;
    bool m_started = false;
    bool m_running = false;
    double m_startTimeOfDay = 0;
    double m_startDayNumber = 0;
    double m_stopTimeOfDay = 0;
    double m_stopDayNumber = 0;
    qint64 m_startSteadyNs = 0;
    qint64 m_stopSteadyNs = 0; // 0 while running
};
