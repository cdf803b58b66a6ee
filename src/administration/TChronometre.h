#pragma once
// Times the child's answer to one item, from the local date and time of day,
// so an answer timed across midnight is still measured right. The test phase
// polls it every 100 ms; it owns no timer.
#include <QObject>

class Clock;

class TChronometre : public QObject
{
    Q_OBJECT
public:
    explicit TChronometre(QObject *owner = nullptr, const Clock *clock = nullptr);

    void Reset();
    void Start();
    void Stop();
    // Seconds between the start and the stop (or now, while running). A day
    // difference outside 0..65535 (the clock set back across a date) throws KspError.
    double ElapsedSeconds() const;

    bool ChronoOn = false;
    double StartTime = 0, StartDate = 0, StopTime = 0, StopDate = 0;

    // The message of the range error; the test phases show it.
    static QString rangeErrorMessage();

private:
    const Clock &clock() const;
    const Clock *m_clock;
};
