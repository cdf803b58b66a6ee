/*
 * Pins three rounding functions with exact comparisons, so a result that is off in its last bit
 * fails. One table drives both functions that send halves away from zero: the first throws
 * KspError outside -12..12 decimals, the second accepts any count tried here. A separate table
 * covers the function that sends halves to the even neighbour.
 */
#include "scoring/Rounding.h"
#include "shell/KspError.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Scoring;

namespace
{

struct RoundCase {
    int decimals;
    // Kept in long double from literal to comparison; a double in between would already move
    // values such as 2.4999.
    long double value;
    long double expected;
};

// Expected values worked out by hand: halves go away from zero on both sides,
// negative decimals round to tens and hundreds.
const RoundCase roundCases[] = {
    {1, 2.25L, 2.3L},         {1, -2.25L, -2.3L},       {1, 2.24L, 2.2L},       {1, 7.25L, 7.3L},
    {1, 12.25L, 12.3L},       {0, 2.5L, 3.0L},          {0, -2.5L, -3.0L},      {0, 0.5L, 1.0L},
    {0, -0.5L, -1.0L},        {0, 0.49999L, 0.0L},      {0, 2.4999L, 2.0L},     {-1, 1234.5L, 1230.0L},
    {-1, 1235.0L, 1240.0L},   {-1, -1235.0L, -1240.0L}, {-2, 1250.0L, 1300.0L}, {-2, -1250.0L, -1300.0L},
    {-2, 1249.999L, 1200.0L}, {3, 19.0L, 19.0L},        {12, 0.5L, 0.5L},       {-12, 5e11L, 1e12L},
    {-12, 4.99e11L, 0.0L},
};

} // namespace

TEST(Rounding, HalfAwayFromZeroTable)
{
    for (const RoundCase &c : roundCases)
        EXPECT_EQ(roundHalfAwayFromZero(c.value, c.decimals), c.expected)
            << "roundHalfAwayFromZero(" << double(c.value) << ", " << c.decimals << ")";
}

TEST(Rounding, UncheckedAgreesForPositiveDecimalsAndHasNoRange)
{
    for (const RoundCase &c : roundCases) {
        // Rows with negative decimals are left to the three picked checks below, because the
        // unchecked function scales those by an inexact factor.
        if (c.decimals >= 0) {
            EXPECT_EQ(roundHalfAwayFromZeroUnchecked(c.value, c.decimals), c.expected)
                << "roundHalfAwayFromZeroUnchecked(" << double(c.value) << ", " << c.decimals << ")";
        }
    }
    // Negative decimals go through the inexact factor 0.1 and still land on whole tens.
    EXPECT_EQ(roundHalfAwayFromZeroUnchecked(1234.5L, -1), 1230.0L);
    // 1250 is exactly half a hundred and goes up to 1300; 1249.9 lies just under the half and goes
    // down to 1200.
    EXPECT_EQ(roundHalfAwayFromZeroUnchecked(1250.0L, -2), 1300.0L);
    EXPECT_EQ(roundHalfAwayFromZeroUnchecked(1249.9L, -2), 1200.0L);
    EXPECT_NO_THROW(roundHalfAwayFromZeroUnchecked(1.0L, 13));
    EXPECT_NO_THROW(roundHalfAwayFromZeroUnchecked(1.0L, -13));
}

TEST(Rounding, RangeErrorBeyondTwelveDecimals)
{
    // The nearest counts outside the range on both sides, and one far beyond it.
    for (int decimals : {13, -13, 100}) {
        try {
            roundHalfAwayFromZero(1.0L, decimals);
            ADD_FAILURE() << "no range error for " << decimals;
        } catch (const KspError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("RoundN: Value must be in -12..12"));
        }
    }
    EXPECT_NO_THROW(roundHalfAwayFromZero(1.0L, 12));
    EXPECT_NO_THROW(roundHalfAwayFromZero(1.0L, -12));
}

// Values whose rounding differs between double and 80-bit extended precision,
// found with an exact emulation of both formats: only extended gives these.
TEST(Rounding, ExtendedPrecisionDecidesNearHalves)
{
    // 64 mantissa bits mark the extended format. Where long double is no wider than double, the
    // values below cannot be expected, so the test is skipped instead of failing.
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "long double is not the 80-bit extended format here";
    // 1.005 has no exact binary form: multiplied by 100 in double it ends just below 100.5 and
    // would round down.
    EXPECT_EQ(roundHalfAwayFromZero(1.005L, 2), 1.01L); // double: 1.00
    EXPECT_EQ(roundHalfAwayFromZero(-1.005L, 2), -1.01L);
    EXPECT_EQ(roundHalfAwayFromZero(0.285L, 2), 0.29L); // double: 0.28
    EXPECT_EQ(roundHalfAwayFromZeroUnchecked(1.005L, 2), 1.01L);
    EXPECT_EQ(roundHalfAwayFromZeroUnchecked(0.285L, 2), 0.29L);
}

TEST(Rounding, HalfToEvenForTableRows)
{
    // The ties show the rule: 2.5 goes down to 2 but 3.5 up to 4, and -1.5 goes to -2. Values
    // beside a tie go to the nearest: 9.4999 gives 9, 9.5001 gives 10.
    const std::pair<long double, qint64> cases[] = {
        {0.5L, 0},     {1.5L, 2},           {2.5L, 2}, {3.5L, 4},   {4.5L, 4},  {18.5L, 18}, {9.4999L, 9},
        {9.5001L, 10}, {15.418026042L, 15}, {1.0L, 1}, {19.0L, 19}, {-0.5L, 0}, {-1.5L, -2}, {-2.6L, -3},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(roundHalfToEven(value), expected) << double(value);
}
