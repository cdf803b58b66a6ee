/*
 * Checks how two total times, an age in months and a birth date flag become two unrounded scores.
 * The age first selects one of eight norm groups, or 0 when there is none; the group's polynomial
 * then gives the score, and limits hold it between 1 and 19. A score of 0 means that there is
 * none, so it must stay distinct from the floor of 1. The worked cases run the whole path, while
 * the boundary and floor tests call single steps of it.
 */
#include "scoring/Rounding.h"
#include "scoring/SpeedScore.h"

#include <gtest/gtest.h>

using namespace Scoring;

namespace
{

// Months that fall in each group, from the group table.
int monthsOfGroup(int group)
{
    // Groups are twelve months wide and start at 78; the 5 lands inside the group, away from its
    // edges. Group 1 gives 83 and group 8 gives 167, within 162..173. Only 1 to 8 make sense: 0
    // would give 71, which is below the first group.
    return 78 + 12 * (group - 1) + 5;
}

TEST(SpeedScore, NormGroupBoundaries)
{
    // The first and last month of each group, then ages outside the norms: 77 is one month too
    // young, 174 one too old.
    const std::pair<int, int> cases[] = {
        {77, 0},  {78, 1},  {89, 1},  {90, 2},  {101, 2}, {102, 3}, {113, 3}, {114, 4}, {125, 4}, {126, 5},
        {137, 5}, {138, 6}, {149, 6}, {150, 7}, {161, 7}, {162, 8}, {173, 8}, {174, 0}, {0, 0},   {-5, 0},
    };
    for (const auto &[months, group] : cases) {
        EXPECT_EQ(normGroupFor(months, true), group) << months;
        // Without a complete birth date the age counts for nothing, even when it lies inside a
        // group.
        EXPECT_EQ(normGroupFor(months, false), 0) << months;
    }
}

// Many rows set one time to 2000, which counts as missing, so that the other score is tested
// alone. Pairs of rows stand on either side of a group's slow limit: in group 8 an FVtt of 143
// still gets 1.139480041648, while 144 gets exactly 1.
struct SpeedCase {
    const char *what;
    // Still scored at 999; it is missing from 1000 on.
    qint64 FVtt;
    // Already missing at 999, unlike FVtt, so the two limits must not be merged.
    qint64 FWtt;
    int ageMonths;
    bool birthDateComplete;
    long double FVss; // unrounded, 0 = no score
    long double FWss;
    long double FVshown; // roundHalfAwayFromZeroUnchecked(FVss, 1)
    long double FWshown;
};

// Unrounded values from an exact rational evaluation of the norm polynomials
// (python3 fractions), independent of this code; the shown values are the
// one-decimal figures of the norm documentation.
const SpeedCase speedCases[] = {
    {"FW 30 in group 4", 60, 30, 120, true, 12.234464446L, 7.682839063L, 12.2L, 7.7L},
    {"FW 20 in group 1, no FV norm", 60, 20, monthsOfGroup(1), true, 0, 15.348388549L, 0, 15.3L},
    {"FW 10 in group 8", 999, 10, monthsOfGroup(8), true, 1, 12.520116571L, 1, 12.5L},
    {"FW 60 in group 8 below 1", 1000, 60, monthsOfGroup(8), true, 0, 1, 0, 1},
    {"FW 3 group 1 faster than 4 s", 2000, 3, monthsOfGroup(1), true, 0, 19, 0, 19},
    {"FW 3 group 8", 2000, 3, monthsOfGroup(8), true, 0, 19, 0, 19},
    {"FW 121 slower than 120 s", 2000, 121, monthsOfGroup(4), true, 0, 1, 0, 1},
    {"FW 119 in group 1 polynomial decides", 2000, 119, monthsOfGroup(1), true, 0, 1.056913582L, 0, 1.1L},
    {"FW 120 in group 1 polynomial decides", 2000, 120, monthsOfGroup(1), true, 0, 1, 0, 1},
    {"FW 5 in group 7 not forced to 19", 2000, 5, monthsOfGroup(7), true, 0, 18.632068654L, 0, 18.6L},
    // Above 19 first becomes 19, then the slow-time limit makes it 1: order matters.
    {"FW 500 in group 4 polynomial above 19", 2000, 500, monthsOfGroup(4), true, 0, 1, 0, 1},
    {"FW 200 in group 1", 2000, 200, monthsOfGroup(1), true, 0, 1, 0, 1},
    {"FV 60 in group 4", 60, 2000, monthsOfGroup(4), true, 12.234464446L, 0, 12.2L, 0},
    {"FV 100 in group 2", 100, 2000, monthsOfGroup(2), true, 13.105642434L, 0, 13.1L, 0},
    {"FV 200 in group 5", 200, 2000, monthsOfGroup(5), true, 5.931223435L, 0, 5.9L, 0},
    {"FV 6 in group 5 (V 0.6)", 6, 2000, monthsOfGroup(5), true, 19, 0, 19, 0},
    {"FV 143 in group 8 at the limit", 143, 2000, monthsOfGroup(8), true, 1.139480041648L, 0, 1.1L, 0},
    {"FV 144 in group 8 past the limit", 144, 2000, monthsOfGroup(8), true, 1, 0, 1, 0},
    {"FV 824 in group 2 at the limit", 824, 2000, monthsOfGroup(2), true, 1.15261187272L, 0, 1.2L, 0},
    {"FV 825 in group 2 past the limit", 825, 2000, monthsOfGroup(2), true, 1, 0, 1, 0},
    {"FV 541 in group 3 at the limit", 541, 2000, monthsOfGroup(3), true, 1.14853034322L, 0, 1.1L, 0},
    {"FV 542 in group 3 past the limit", 542, 2000, monthsOfGroup(3), true, 1, 0, 1, 0},
    {"FV 300 in group 5 at the limit", 300, 2000, monthsOfGroup(5), true, 1.164612535L, 0, 1.2L, 0},
    {"FV 301 in group 5 past the limit", 301, 2000, monthsOfGroup(5), true, 1, 0, 1, 0},
    {"FV 8 in group 8 not forced to 19", 8, 2000, monthsOfGroup(8), true, 18.815268004528L, 0, 18.8L, 0},
    {"FV 999 is 99.9 s and used, group 2", 999, 2000, monthsOfGroup(2), true, 1, 0, 1, 0},
    {"FV 999 group 8 polynomial far above 19", 999, 2000, monthsOfGroup(8), true, 1, 0, 1, 0},
    {"FV 1000 missing", 1000, 30, 120, true, 0, 7.682839063L, 0, 7.7L},
    {"FW 999 is the missing marker", 60, 999, 120, true, 12.234464446L, 0, 12.2L, 0},
    {"FW 1000 missing", 60, 1000, 120, true, 12.234464446L, 0, 12.2L, 0},
    {"FW of an empty grid (1199)", 60, 1199, 120, true, 12.234464446L, 0, 12.2L, 0},
    {"age 77", 60, 30, 77, true, 0, 0, 0, 0},
    {"age 174", 60, 30, 174, true, 0, 0, 0, 0},
    {"birth date incomplete", 60, 30, 120, false, 0, 0, 0, 0},
};

TEST(SpeedScore, WorkedCases)
{
    for (const SpeedCase &c : speedCases) {
        SCOPED_TRACE(c.what);
        const SpeedScores s = computeSpeedScores(c.FVtt, c.FWtt, c.ageMonths, c.birthDateComplete);
        // The tolerance leaves room for floating-point error in evaluating the polynomial, far
        // below the one decimal that is shown.
        EXPECT_NEAR(double(s.FVss), double(c.FVss), 1e-12);
        EXPECT_NEAR(double(s.FWss), double(c.FWss), 1e-12);
        // Rounds the computed score, not the expected one, so this also proves that the small
        // error above never tips a shown figure: 1.164612535 must show as 1.2 and 1.14853034322 as
        // 1.1.
        EXPECT_EQ(roundHalfAwayFromZeroUnchecked(s.FVss, 1), c.FVshown);
        EXPECT_EQ(roundHalfAwayFromZeroUnchecked(s.FWss, 1), c.FWshown);
        // Absent and clamped scores are exact, not merely close.
        if (c.FVss == 0 || c.FVss == 1 || c.FVss == 19) {
            EXPECT_EQ(s.FVss, c.FVss);
        }
        if (c.FWss == 0 || c.FWss == 1 || c.FWss == 19) {
            EXPECT_EQ(s.FWss, c.FWss);
        }
    }
}

// One missing item does not remove the score: 122 is far below the missing marker of 999, but past
// the 120 s limit, so the result is the floor in every group.
TEST(SpeedScore, OneEmptyItemAmongFastItemsGivesFloor)
{
    // Eleven items of 2.0 s and one empty (99.9 s): 22 + 99.9 = 121.9 -> 122 s.
    for (int group = 1; group <= 8; ++group)
        EXPECT_EQ(speedScoreFW(122, group), 1.0L) << group;
}

TEST(SpeedScore, GroupOneHasNoExchangeNorm)
{
    // First, middle and last month of group 1. A time of 60 does score in group 4, so the 0 here
    // comes from the group and not from the time.
    for (int months : {78, 83, 89}) {
        const SpeedScores s = computeSpeedScores(60, 30, months, true);
        EXPECT_EQ(s.FVss, 0.0L);
        // Above 1 rules out both an absent score and the floor.
        EXPECT_GT(s.FWss, 1.0L);
    }
}

} // namespace
