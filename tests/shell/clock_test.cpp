// The stopwatch's time sources on the system they run on: the steady clock
// that durations are measured on, and the 100 ms poll's precise timer. On
// Windows the default timer granularity is about 15.6 ms, which would let the
// poll (and so the moment the stopwatch starts) wander.
#include "shell/Clock.h"
#include "support/TestApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

TEST(SystemClock, SteadyClockMovesForwardInStepsFarBelowAMillisecond)
{
    const SystemClock clock;
    qint64 previous = clock.steadyNs();
    qint64 smallestStep = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 200000 && smallestStep > 100000; ++i) {
        const qint64 now = clock.steadyNs();
        ASSERT_GE(now, previous) << "the steady clock went back";
        if (now > previous)
            smallestStep = std::min(smallestStep, now - previous);
        previous = now;
    }
    // A clock that ticks with the 15.6 ms system timer could not time an
    // answer to the tenth of a second the records hold.
    EXPECT_LE(smallestStep, 100000) << "smallest step " << smallestStep << " ns";
}

// The poll's timer keeps to its schedule: tick n comes no sooner than n
// intervals after the start. Late ticks are a busy machine and are not held
// against it; an early one would start the stopwatch before its time.
TEST(SystemClock, PreciseHundredMillisecondTimerNeverRunsAheadOfItsSchedule)
{
    ensureTestApp();
    const SystemClock clock;
    std::vector<qint64> ticks;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ticks.push_back(clock.steadyNs());
        if (ticks.size() == 8)
            timer.stop();
    });
    const qint64 start = clock.steadyNs();
    timer.start();
    QElapsedTimer guard;
    guard.start();
    while (timer.isActive() && guard.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(ticks.size(), 8u);
    // The system's timers count whole milliseconds: one of slack.
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_GE(ticks[i] - start, qint64(i + 1) * 100000000 - 1000000) << "tick " << i + 1;
}
