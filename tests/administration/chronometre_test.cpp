/*
 * Checks the stopwatch's arithmetic against a fake clock that the tests set by hand, so elapsed
 * times are known to the millisecond and nothing has to wait. The tests move the clock with at(),
 * start or stop the stopwatch, and compare its reading with the gap between those moments.
 */
#include "administration/TChronometre.h"
#include "shell/KspError.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace {
struct Stopwatch : ::testing::Test {
    // Must stay declared before chrono, which is constructed with its address and destroyed first.
    FakeClock clock;
    TChronometre chrono{nullptr, &clock};
    void at(int h, int m, int s, int ms, QDate date = QDate(2026, 3, 5))
    {
        clock.current = QDateTime(date, QTime(h, m, s, ms));
    }
};
} // namespace

TEST_F(Stopwatch, NewStopwatchReadsZero)
{
    EXPECT_EQ(chrono.ElapsedSeconds(), 0.0);
    EXPECT_FALSE(chrono.ChronoOn);
}

TEST_F(Stopwatch, SecondStartIsIgnored)
{
    at(10, 0, 0, 0);
    chrono.Start();
    at(10, 0, 2, 0);
    chrono.Start();
    at(10, 0, 3, 0);
    chrono.Stop();
    // Counted from the first start; a restart at the second would read 1.0.
    EXPECT_NEAR(chrono.ElapsedSeconds(), 3.0, 1e-6);
}

TEST_F(Stopwatch, ReadsWhileRunningAndHoldsAfterStop)
{
    at(9, 15, 0, 0);
    chrono.Start();
    at(9, 15, 2, 349);
    EXPECT_NEAR(chrono.ElapsedSeconds(), 2.349, 1e-6);
    chrono.Stop();
    at(9, 20, 0, 0);
    EXPECT_NEAR(chrono.ElapsedSeconds(), 2.349, 1e-6);
    // Stop on a stopwatch that is not running changes nothing.
    chrono.Stop();
    EXPECT_NEAR(chrono.ElapsedSeconds(), 2.349, 1e-6);
    // A fraction of a day: 33302.349 s / 86400 is about 0.38544.
    EXPECT_NEAR(chrono.StopTime, (9 * 3600 + 15 * 60 + 2.349) / 86400.0, 1e-12);
}

TEST_F(Stopwatch, StartAfterStopMeasuresFromTheNewStart)
{
    at(8, 0, 0, 0);
    chrono.Start();
    at(8, 0, 5, 0);
    chrono.Stop();
    at(8, 1, 0, 0);
    chrono.Start();
    EXPECT_EQ(chrono.StopTime, 0.0);
    EXPECT_EQ(chrono.StopDate, 0.0);
    at(8, 1, 1, 250);
    chrono.Stop();
    EXPECT_NEAR(chrono.ElapsedSeconds(), 1.25, 1e-6);
}

TEST_F(Stopwatch, AcrossMidnight)
{
    at(23, 59, 59, 500, QDate(2026, 12, 31));
    chrono.Start();
    at(0, 0, 1, 0, QDate(2027, 1, 1));
    chrono.Stop();
    // 0.5 s before midnight plus 1 s after; times of day alone would give -86398.5.
    EXPECT_NEAR(chrono.ElapsedSeconds(), 1.5, 1e-6);
}

TEST_F(Stopwatch, ClockSetBackWithinADateGivesANegativeReading)
{
    at(12, 0, 10, 0);
    chrono.Start();
    at(12, 0, 5, 0);
    EXPECT_NEAR(chrono.ElapsedSeconds(), -5.0, 1e-6);
}

TEST_F(Stopwatch, ClockSetBackAcrossADateIsARangeError)
{
    at(0, 0, 5, 0, QDate(2026, 3, 6));
    chrono.Start();
    at(23, 59, 0, 0, QDate(2026, 3, 5));
    // The clock went back 65 s over midnight, which throws, unlike the negative reading within one
    // date.
    EXPECT_THROW(chrono.ElapsedSeconds(), KspError);
    // A fresh start can be timed again.
    chrono.Reset();
    // Needs the Reset first, since Start is ignored while the stopwatch runs.
    chrono.Start();
    at(23, 59, 1, 0, QDate(2026, 3, 5));
    EXPECT_NEAR(chrono.ElapsedSeconds(), 1.0, 1e-6);
}
