#include "testphase/Stopwatch.h"

#include "shell/Clock.h"
#include "shell/Services.h"

namespace {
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

Stopwatch::Stopwatch(QObject *owner, const Clock *clock) : QObject(owner), m_clock(clock)
{
    reset();
}

const Clock &Stopwatch::clock() const { return m_clock ? *m_clock : kspClock(); }

void Stopwatch::reset()
{
    StartTime = StartDate = StopTime = StopDate = 0;
    StartSteadyNs = StopSteadyNs = 0;
    m_started = false;
    running = false;
}

void Stopwatch::start()
{
    if (running)
        return;
    // One reading of the clock for both values, so a start right at midnight
    // cannot pair one day's date with the next day's time.
    const QDateTime now = clock().now();
    StartDate = dayNumber(now);
    StartTime = timeOfDay(now);
    // The steady reading last: the moment the answer time counts from.
    StartSteadyNs = clock().steadyNs();
    m_started = true;
    running = true;
    StopTime = 0;
    StopDate = 0;
    StopSteadyNs = 0;
}

void Stopwatch::stop()
{
    if (!running)
        return;
    // The steady reading first: the moment the leader stopped.
    StopSteadyNs = clock().steadyNs();
    const QDateTime now = clock().now();
    StopDate = dayNumber(now);
    StopTime = timeOfDay(now);
    running = false;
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
    const qint64 end = running ? clock().steadyNs() : StopSteadyNs;
    return double(end - StartSteadyNs) / 1e9;
}
