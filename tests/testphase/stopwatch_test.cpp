#include "shell/KspError.h"
#include "support/Fakes.h"
#include "testphase/Stopwatch.h"

#include <gtest/gtest.h>

namespace
{
struct StopwatchTest : ::testing::Test {
    FakeClock clock;
    Stopwatch chrono{nullptr, &clock};
    // Sets the wall clock only, as a user or a time server would.
    void at(int h, int m, int s, int ms, QDate date = QDate(2026, 3, 5))
    {
        clock.current = QDateTime(date, QTime(h, m, s, ms));
    }
    void pass(qint64 ms) { clock.advanceMs(ms); }
};
} // namespace

TEST_F(StopwatchTest, NewStopwatchReadsZero)
{
    EXPECT_EQ(chrono.elapsedSeconds(), 0.0);
    EXPECT_FALSE(chrono.isRunning());
}

TEST_F(StopwatchTest, SecondStartIsIgnored)
{
    at(10, 0, 0, 0);
    chrono.start();
    pass(2000);
    chrono.start();
    pass(1000);
    chrono.stop();
    EXPECT_NEAR(chrono.elapsedSeconds(), 3.0, 1e-6);
}

TEST_F(StopwatchTest, ReadsWhileRunningAndHoldsAfterStop)
{
    at(9, 15, 0, 0);
    chrono.start();
    pass(2349);
    EXPECT_NEAR(chrono.elapsedSeconds(), 2.349, 1e-6);
    chrono.stop();
    pass(300000);
    EXPECT_NEAR(chrono.elapsedSeconds(), 2.349, 1e-6);
    // stop on a stopwatch that is not running changes nothing.
    chrono.stop();
    EXPECT_NEAR(chrono.elapsedSeconds(), 2.349, 1e-6);
    // The moments themselves stay on record as date and time of day.
    EXPECT_NEAR(chrono.startTimeOfDay(), (9 * 3600 + 15 * 60) / 86400.0, 1e-12);
    EXPECT_NEAR(chrono.stopTimeOfDay(), (9 * 3600 + 15 * 60 + 2.349) / 86400.0, 1e-12);
    EXPECT_EQ(chrono.startDayNumber(), double(QDate(2026, 3, 5).toJulianDay()));
}

TEST_F(StopwatchTest, StartAfterStopMeasuresFromTheNewStart)
{
    at(8, 0, 0, 0);
    chrono.start();
    pass(5000);
    chrono.stop();
    pass(55000);
    chrono.start();
    EXPECT_EQ(chrono.stopTimeOfDay(), 0.0);
    EXPECT_EQ(chrono.stopDayNumber(), 0.0);
    pass(1250);
    chrono.stop();
    EXPECT_NEAR(chrono.elapsedSeconds(), 1.25, 1e-6);
}

TEST_F(StopwatchTest, AcrossMidnight)
{
    at(23, 59, 59, 500, QDate(2026, 12, 31));
    chrono.start();
    pass(1500);
    chrono.stop();
    EXPECT_NEAR(chrono.elapsedSeconds(), 1.5, 1e-6);
    EXPECT_EQ(chrono.stopDayNumber() - chrono.startDayNumber(), 1.0);
}

// The wall clock stepped while the answer runs (set by hand, synchronised,
// or moved for daylight saving) changes neither the running reading nor the
// recorded one; the steps that used to give a negative reading or a range
// error are among them.
TEST_F(StopwatchTest, WallClockStepsDoNotEnterTheReading)
{
    const struct {
        const char *what;
        qint64 stepMs;
    } steps[] = {
        {"set back within the date", -5000},  {"set back across a date", -86'400'000},
        {"daylight saving ends", -3'600'000}, {"daylight saving starts", 3'600'000},
        {"set forward a day", 86'400'000},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        chrono.reset();
        at(12, 0, 10, 0);
        chrono.start();
        pass(1000);
        clock.stepWallClockMs(step.stepMs);
        EXPECT_NEAR(chrono.elapsedSeconds(), 1.0, 1e-9);
        pass(1349);
        chrono.stop();
        EXPECT_NEAR(chrono.elapsedSeconds(), 2.349, 1e-9);
    }
}
