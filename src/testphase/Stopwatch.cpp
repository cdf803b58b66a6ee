#include "testphase/Stopwatch.h"

#include "shell/Clock.h"
#include "shell/Services.h"

namespace
{
constexpr double MsPerDay = 86'400'000.0;

double timeOfDay(const QDateTime &moment)
{
    return moment.time().msecsSinceStartOfDay() / MsPerDay;
}

double dayNumber(const QDateTime &moment)
{
    return double(moment.date().toJulianDay());
}
} // namespace

Stopwatch::Stopwatch(QObject *parent, const Clock *clock) : QObject(parent), m_clock(clock)
{
    reset();
}

const Clock &Stopwatch::clock() const
{
    return m_clock ? *m_clock : kspClock();
}

void Stopwatch::reset()
{
    m_startTimeOfDay = m_startDayNumber = m_stopTimeOfDay = m_stopDayNumber = 0;
    m_startSteadyNs = m_stopSteadyNs = 0;
    m_started = false;
    m_running = false;
}

void Stopwatch::start()
{
    if (m_running)
        return;
    // One reading of the clock for both values, so a start right at midnight
    // cannot pair one day's date with the next day's time.
    const QDateTime now = clock().now();
    m_startDayNumber = dayNumber(now);
    m_startTimeOfDay = timeOfDay(now);
    // The steady reading last: the moment the answer time counts from.
    m_startSteadyNs = clock().steadyNs();
    m_started = true;
    m_running = true;
    m_stopTimeOfDay = 0;
    m_stopDayNumber = 0;
    m_stopSteadyNs = 0;
}

void Stopwatch::stop()
{
    if (!m_running)
        return;
    // The steady reading first: the moment the leader stopped.
    m_stopSteadyNs = clock().steadyNs();
    const QDateTime now = clock().now();
    m_stopDayNumber = dayNumber(now);
    m_stopTimeOfDay = timeOfDay(now);
    m_running = false;
}

QString Stopwatch::rangeErrorMessage()
{
    return QStringLiteral(
        "De klok van de computer is tijdens het meten verzet; de tijd kan niet worden bepaald. "
        "Meet dit item opnieuw.");
}

double Stopwatch::elapsedSeconds() const
{
    if (!m_started)
        return 0;
    const qint64 end = m_running ? clock().steadyNs() : m_stopSteadyNs;
    return double(end - m_startSteadyNs) / 1e9;
}
