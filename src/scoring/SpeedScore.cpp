#include "scoring/SpeedScore.h"

#include <array>

namespace Scoring
{

namespace
{

// The missing-time marker of the norm variables.
constexpr long double Missing = 999.0L;

struct Term {
    long double coefficient;
    int timePower;
    int groupPower;
};

// The terms are summed in exactly this order, in extended precision, so the
// scores agree with those stored by earlier versions down to the last bit that
// can move a rounded decimal.
constexpr std::array<Term, 16> FWTerms{{
    {-0.237232354L, 1, 1},
    {22.859892473L, 0, 0},
    {-0.405969359L, 1, 0},
    {0.00613275L, 2, 1},
    {2.67949255L, 0, 1},
    {-0.000056665L, 3, 1},
    {0.002813146L, 2, 0},
    {0.000000003L, 4, 3},
    {-0.000004503L, 3, 2},
    {0.000000241L, 4, 1},
    {-0.000000104L, 4, 0},
    {-0.507120227L, 0, 2},
    {0.026990793L, 0, 3},
    {0.001051301L, 1, 3},
    {-0.0000073L, 2, 4},
    {0.000059117L, 2, 3},
}};

constexpr std::array<Term, 7> FVTerms{{
    {-0.527241468L, 1, 1},
    {20.79435771L, 0, 0},
    {0.007973953L, 2, 2},
    {-0.000053126L, 3, 3},
    {0.00000012L, 4, 4},
    {-0.000104752L, 1, 4},
    {0.022275301L, 0, 2},
}};

// Upper limits of the FV time in tens of seconds per group 2-8: near them the polynomial comes down to
// about 1 and beyond them it rises again, so slower children would score higher.
constexpr std::array<long double, 9> FVTimeLimits{0.0L,  0.0L,  82.4L, 54.1L, 39.4L,
                                                  30.0L, 23.5L, 18.4L, 14.3L};

template <std::size_t N>
long double evaluate(const std::array<Term, N> &terms, long double time, long double group)
{
    long double sum = 0.0L;
    for (const Term &term : terms) {
        long double value = term.coefficient;
        for (int i = 0; i < term.timePower; ++i)
            value *= time;
        for (int i = 0; i < term.groupPower; ++i)
            value *= group;
        sum += value;
    }
    return sum;
}

} // namespace

int normGroupFor(int ageMonths, bool birthDateComplete)
{
    if (!birthDateComplete || ageMonths < 78 || ageMonths > 173)
        return 0;
    return (ageMonths - 78) / 12 + 1;
}

long double speedScoreFW(qint64 FWtt, int normGroup)
{
    if (normGroup < 1 || normGroup > 8)
        return 0;
    const long double seconds = FWtt >= 1000 ? Missing : static_cast<long double>(FWtt);
    if (seconds == Missing)
        return 0;
    // Each limit applies only to a score that is not 0: 0 stays "no score".
    long double score = evaluate(FWTerms, seconds, normGroup);
    if (score != 0 && score > 19)
        score = 19;
    if (score != 0 && score < 1)
        score = 1;
    if (score != 0 && seconds < 4)
        score = 19;
    if (score != 0 && seconds > 120)
        score = 1;
    return score;
}

long double speedScoreFV(qint64 FVtt, int normGroup)
{
    if (normGroup < 2 || normGroup > 8)
        return 0;
    const long double tensOfSeconds = FVtt >= 1000 ? Missing : static_cast<long double>(FVtt) / 10.0L;
    if (tensOfSeconds == Missing)
        return 0;
    long double score = evaluate(FVTerms, tensOfSeconds, normGroup);
    if (score != 0 && score > 19)
        score = 19;
    if (score != 0 && score < 1)
        score = 1;
    if (score != 0 && tensOfSeconds < 0.7L)
        score = 19;
    if (score != 0 && tensOfSeconds > FVTimeLimits[normGroup])
        score = 1;
    return score;
}

SpeedScores computeSpeedScores(qint64 FVtt, qint64 FWtt, int ageMonths, bool birthDateComplete)
{
    const int group = normGroupFor(ageMonths, birthDateComplete);
    SpeedScores scores;
    scores.FWss = speedScoreFW(FWtt, group);
    scores.FVss = speedScoreFV(FVtt, group);
    return scores;
}

} // namespace Scoring
