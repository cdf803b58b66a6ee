#include "shell/KspError.h"
#include "support/Fakes.h"
#include "testphase/ItemTiming.h"
#include "testphase/Stopwatch.h"

#include <gtest/gtest.h>

namespace
{

struct TimedAnswer {
    int stopMs;        // stop moment after a start at 10:00:00.000
    qint64 tenths;     // recorded time
    const char *shown; // running display in a Dutch locale
};

class AnswerTime : public ::testing::TestWithParam<TimedAnswer>
{
};

} // namespace

// Through the stopwatch, as the phases read it: the day-fraction arithmetic
// puts exact halves a hair below, and the added 1/86 400 s lifts them.
TEST_P(AnswerTime, StopwatchReadingIsRecordedInTenths)
{
    FakeClock clock;
    clock.current = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    Stopwatch chrono(nullptr, &clock);
    chrono.start();
    clock.advanceMs(GetParam().stopMs);
    chrono.stop();
    const double seconds = ItemTiming::answerSeconds(chrono);
    EXPECT_EQ(ItemTiming::recordedTenths(seconds), GetParam().tenths);
    EXPECT_EQ(ItemTiming::itemTimeText(seconds), QString::number(GetParam().tenths));
    EXPECT_EQ(ItemTiming::runningTimeText(seconds, QLocale(QLocale::Dutch, QLocale::Netherlands)),
              QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerTime,
    ::testing::Values(TimedAnswer{2349, 23, "Tijd: 2,3 sec."}, TimedAnswer{2350, 24, "Tijd: 2,4 sec."},
                      TimedAnswer{0, 0, "Tijd: 0,0 sec."}, TimedAnswer{49, 0, "Tijd: 0,0 sec."},
                      TimedAnswer{50, 1, "Tijd: 0,1 sec."}, TimedAnswer{9950, 100, "Tijd: 10,0 sec."},
                      TimedAnswer{1234500, 12345, "Tijd: 1.234,5 sec."}));

TEST(AnswerTimeText, AcrossMidnightAndInOtherLocales)
{
    FakeClock clock;
    clock.current = QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59, 500));
    Stopwatch chrono(nullptr, &clock);
    chrono.start();
    clock.advanceMs(1500);
    chrono.stop();
    const double seconds = ItemTiming::answerSeconds(chrono);
    EXPECT_EQ(ItemTiming::itemTimeText(seconds), QStringLiteral("15"));
    EXPECT_EQ(ItemTiming::runningTimeText(seconds, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("Tijd: 1.5 sec."));
}

TEST(AnswerTimeText, VeryLongAnswersStayPlainWholeNumbers)
{
    // The totals read the cells back as integers: no exponent, no grouping.
    EXPECT_EQ(ItemTiming::itemTimeText(12345.6), QStringLiteral("123456"));
    EXPECT_EQ(ItemTiming::itemTimeText(98765.43), QStringLiteral("987654"));
}

TEST(AnswerTimeText, WallClockStepDuringTheAnswerLeavesTheRecordedTime)
{
    FakeClock clock;
    clock.current = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    Stopwatch chrono(nullptr, &clock);

    // Set back across a date while the answer runs: no error, the same time.
    chrono.start();
    clock.advanceMs(1000);
    clock.current = QDateTime(QDate(2026, 3, 4), QTime(10, 0, 5));
    clock.advanceMs(1350);
    chrono.stop();
    EXPECT_EQ(ItemTiming::itemTimeText(ItemTiming::answerSeconds(chrono)), QStringLiteral("24"));

    // Set back within the day just before the stop: no negative reading.
    chrono.reset();
    chrono.start();
    clock.advanceMs(1500);
    clock.stepWallClockMs(-3000);
    chrono.stop();
    EXPECT_NEAR(ItemTiming::answerSeconds(chrono), 1.5, 1e-9);
}
