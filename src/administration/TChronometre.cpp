/*
 * Measures elapsed seconds from two readings of the local clock, each split into a day number and
 * a fraction of a day. Start and Stop store a reading each, and ElapsedSeconds subtracts them,
 * reading the clock afresh while the stopwatch still runs. Start is ignored while running and Stop
 * while stopped, so a repeated call cannot move a stored moment.
 */
#include "administration/TChronometre.h"

#include "shell/Clock.h"
#include "shell/KspError.h"
#include "shell/Services.h"

#include <cmath>

namespace {
constexpr double MsPerDay = 86'400'000.0;

double timeOfDay(const QDateTime &moment)
{
    // 06:00 is 21,600,000 ms after midnight, which gives 0.25.
    return moment.time().msecsSinceStartOfDay() / MsPerDay;
}

double dayNumber(const QDateTime &moment)
{
    return double(moment.date().toJulianDay());
}
} // namespace

TChronometre::TChronometre(QObject *owner, const Clock *clock) : QObject(owner), m_clock(clock)
{
    Reset();
}

// The clock passed in is not owned and must outlive this object; without one, each reading asks
// kspClock().
const Clock &TChronometre::clock() const { return m_clock ? *m_clock : kspClock(); }

void TChronometre::Reset()
{
    StartTime = StartDate = StopTime = StopDate = 0;
    ChronoOn = false;
}

void TChronometre::Start()
{
    if (ChronoOn)
        return;
    // One reading of the clock for both values, so a start right at midnight
    // cannot pair one day's date with the next day's time.
    const QDateTime now = clock().now();
    StartDate = dayNumber(now);
    StartTime = timeOfDay(now);
    ChronoOn = true;
    StopTime = 0;
    StopDate = 0;
}

void TChronometre::Stop()
{
    if (!ChronoOn)
        return;
    const QDateTime now = clock().now();
    StopDate = dayNumber(now);
    StopTime = timeOfDay(now);
    ChronoOn = false;
}

QString TChronometre::rangeErrorMessage()
{
    return QStringLiteral("De klok van de computer is tijdens het meten verzet; de tijd kan niet worden bepaald. "
                          "Meet dit item opnieuw.");
}

double TChronometre::ElapsedSeconds() const
{
    if (StartDate == 0 && StartTime == 0 && !ChronoOn)
        return 0;
    double endTime = StopTime, endDate = StopDate;
    if (ChronoOn) {
        const QDateTime now = clock().now();
        endTime = timeOfDay(now);
        endDate = dayNumber(now);
    }
    const double days = std::round(endDate - StartDate);
    if (days < 0 || days > 65535)
        throw KspError(rangeErrorMessage());
    // Across midnight this part is negative and the days make up for it: 23:59:58 to 00:00:03
    // gives -86395, plus 86400 for one day, so 5 seconds.
    double seconds = (endTime - StartTime) * 86400.0;
    if (days > 0)
        seconds += days * 86400.0;
    return seconds;
}
