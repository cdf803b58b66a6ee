/*
 * Turns the raw totals of one administration into limited standard scores and picks the band text
 * for each from fixed tables. computeReportScores drives it: the norm group comes first, then the
 * phoneme-deletion scores, then the combinations built on them, and the Index last, so the order
 * of the calls matters. The scores pass between the helpers as plain numbers in which exactly 0
 * means absent, and a combination that needs an absent input returns 0 in turn. Apart from the
 * constant tables the functions share no state.
 */
#include "scoring/ReportScores.h"

#include "scoring/Rounding.h"
#include "scoring/SpeedScore.h"

#include <array>
#include <cmath>

namespace Scoring
{

namespace
{

// Lies far outside the valid counts and is exact in long double, so the == tests against it hold.
constexpr long double Missing = 999.0L;

// Rows 1-19, indexed by the rounded score.
const std::array<QString, 19> SpeedBands{
    QStringLiteral("[ 1 - 3 ]"), QStringLiteral("[ 2 - 3 ]"), QStringLiteral("[ 3 - 4 ]"),
    QStringLiteral("[ 4 - 6 ]"), QStringLiteral("[ 4 - 6 ]"), QStringLiteral("[ 5 - 7 ]"),
    QStringLiteral("[ 6 - 8 ]"), QStringLiteral("[ 7 - 9 ]"), QStringLiteral("[ 8 - 10]"),
    QStringLiteral("[ 9 - 11]"), QStringLiteral("[10 - 12]"), QStringLiteral("[11 - 13]"),
    QStringLiteral("[12 - 14]"), QStringLiteral("[13 - 15]"), QStringLiteral("[14 - 16]"),
    QStringLiteral("[14 - 16]"), QStringLiteral("[15 - 17]"), QStringLiteral("[16 - 18]"),
    QStringLiteral("[17 - 19]"),
};

// A band need not be centred on its score: row 4 reads 3 - 7 and row 5 reads 4 - 7.
const std::array<QString, 19> AccuracyBands{
    QStringLiteral("[ 1 - 4 ]"), QStringLiteral("[ 2 - 5 ]"), QStringLiteral("[ 3 - 6 ]"),
    QStringLiteral("[ 3 - 7 ]"), QStringLiteral("[ 4 - 7 ]"), QStringLiteral("[ 5 - 8 ]"),
    QStringLiteral("[ 6 - 9 ]"), QStringLiteral("[ 7 - 10]"), QStringLiteral("[ 8 - 11]"),
    QStringLiteral("[ 8 - 12]"), QStringLiteral("[ 9 - 12]"), QStringLiteral("[10 - 13]"),
    QStringLiteral("[11 - 14]"), QStringLiteral("[12 - 15]"), QStringLiteral("[13 - 16]"),
    QStringLiteral("[13 - 17]"), QStringLiteral("[14 - 17]"), QStringLiteral("[15 - 18]"),
    QStringLiteral("[16 - 19]"),
};

// Used for the Index up to group 4; from group 5 on computeReportScores reads the speed table
// instead.
const std::array<QString, 19> IndexBands{
    QStringLiteral("[ 1 - 2 ]"), QStringLiteral("[ 2 - 3 ]"), QStringLiteral("[ 3 - 4 ]"),
    QStringLiteral("[ 4 - 5 ]"), QStringLiteral("[ 5 - 6 ]"), QStringLiteral("[ 6 - 7 ]"),
    QStringLiteral("[ 6 - 8 ]"), QStringLiteral("[ 7 - 9 ]"), QStringLiteral("[ 8 - 10]"),
    QStringLiteral("[ 9 - 11]"), QStringLiteral("[10 - 12]"), QStringLiteral("[11 - 13]"),
    QStringLiteral("[12 - 14]"), QStringLiteral("[13 - 14]"), QStringLiteral("[14 - 15]"),
    QStringLiteral("[15 - 16]"), QStringLiteral("[16 - 17]"), QStringLiteral("[17 - 18]"),
    QStringLiteral("[18 - 19]"),
};

bool present(long double score)
{
    // Comparing with exactly 0 works because absent scores are assigned 0, never computed, and
    // limitScore moves other small values up to 1.
    return score != 0;
}

// Accuracy totals above 12 contain a missing item.
long double accuracyValue(qint64 total)
{
    // Eleven correct items and one empty cell add up to 11 + 999 = 1010, which becomes Missing
    // here.
    return total <= 12 ? static_cast<long double>(total) : Missing;
}

} // namespace

QString bandText(BandTable table, long double score)
{
    // Has to come before the clamp below, which would lift an absent 0 to row 1 and show a real
    // band.
    if (!present(score))
        return NotApplicableBand;
    const auto &rows = table == BandTable::SpeedBands      ? SpeedBands
                       : table == BandTable::AccuracyBands ? AccuracyBands
                                                           : IndexBands;
    // A limited score always rounds to 1-19; the clamp only guards the lookup.
    const qint64 row = qBound(qint64(1), roundHalfToEven(score), qint64(19));
    // Rows count from 1, the array from 0. A speed score of 10.5 rounds to the even 10 and reads
    // element 9, "[ 9 - 11]"; 11.5 rounds to 12 and reads "[11 - 13]".
    return rows[row - 1];
}

long double limitScore(long double value)
{
    if (value != 0 && value > 19)
        value = 19;
    // The zero test keeps an absent score from turning into 1, while a computed negative value
    // such as -0.39 does become 1.
    if (value != 0 && value < 1)
        value = 1;
    return value;
}

long double accuracySSFW(int normGroup, qint64 FWta)
{
    const long double fwCorrect = accuracyValue(FWta);
    if (normGroup != 1 || fwCorrect == Missing)
        return 0;
    // For 0 to 12 correct the line runs from about 1.13 to 15.42, so a child with nothing correct
    // still has a score, distinct from an absent one.
    return limitScore(1.190454628L * fwCorrect + 1.132570506L);
}

long double indexG1(int normGroup, long double SpeedSSFW, long double AccuracySSFW)
{
    if (normGroup != 1 || !present(SpeedSSFW) || !present(AccuracySSFW))
        return 0;
    // Scores of 10 and 10 give 20 * 0.621363648 - 2.452528064, about 9.97.
    return limitScore((SpeedSSFW + AccuracySSFW) * 0.621363648L - 2.452528064L);
}

long double combinedSpeedSS(int normGroup, long double SpeedSSFW, long double SpeedSSFV)
{
    if (normGroup < 2 || normGroup > 8 || !present(SpeedSSFW) || !present(SpeedSSFV))
        return 0;
    // Two scores of 10 give 2 * 5.774376003 - 1.547894392, about 10.00; two of 19 give about
    // 20.39, which is limited to 19.
    return limitScore((SpeedSSFW + SpeedSSFV) / 10.0L * 5.774376003L - 1.547894392L);
}

long double combinedAccuracySS(int normGroup, qint64 FVta, qint64 FWta)
{
    const long double fvCorrect = accuracyValue(FVta);
    const long double fwCorrect = accuracyValue(FWta);
    if (normGroup < 2 || normGroup > 4 || fvCorrect == Missing || fwCorrect == Missing)
        return 0;
    // The fitted norm's two variables: the group plus 6, and the number
    // correct of both subtests together in tens.
    const long double group = normGroup + 6;
    // 8 and 10 correct give 1.8.
    const long double correct = (fvCorrect + fwCorrect) / 10.0L;
    const auto power = [](long double base, int exponent) {
        // Starts at the base itself, so the exponent must be at least 1; an exponent of 0 would
        // return the base, not 1.
        long double result = base;
        for (int i = 1; i < exponent; ++i)
            result *= base;
        return result;
    };
    // Summed term by term in this order, as the norms were fitted and stored.
    long double score = 5.0237e-5L * power(group, 5);
    // With nothing correct only this constant and the term before it remain: in group 2 that is
    // 8^5 * 5.0237e-5 - 4.200749456, about -2.55, which limitScore raises to 1.
    score -= 4.200749456L;
    score += 0.115283315L * power(correct, 5) * group;
    score += 15.322131208L * correct;
    score += 4.5132e-5L * power(correct, 2) * power(group, 5);
    score -= 2.066513887L * power(correct, 4);
    score -= 0.001475925L * correct * power(group, 4);
    score -= 4.5842e-5L * power(correct, 5) * power(group, 4);
    // In the oldest accuracy group fewer than four correct answers in all is the
    // floor of the norm, whatever the fitted curve gives there.
    if (normGroup > 3 && correct < 0.4L && score != 0)
        score = 1;
    // In group 4 a total of 3 gives 0.3 and was set to 1 above; a total of 4 gives 0.4, is not
    // below the bound and keeps the value of the curve.
    return limitScore(score);
}

long double indexSS(int normGroup, long double IndexG1, long double SpeedSS, long double AccuracySS)
{
    // Stays 0, and so absent, when no branch applies. The last branch is not tied to a group: in
    // groups 2-4 it also takes over when only the accuracy score is absent.
    long double index = 0;
    if (normGroup == 1 && present(IndexG1))
        index = IndexG1;
    else if (normGroup >= 2 && normGroup <= 4 && present(SpeedSS) && present(AccuracySS))
        index = (SpeedSS + AccuracySS) * 0.568574L - 1.39053L;
    else if (present(SpeedSS))
        index = SpeedSS;
    // Matters for the weighted sum, where 19 and 19 give about 20.22; the other two sources arrive
    // already limited.
    return limitScore(index);
}

ReportScores computeReportScores(const ReportScoreInput &input)
{
    // All scores start at 0, so group 0, which skips the block below, leaves every one of them
    // absent.
    ReportScores scores;
    scores.normGroup = normGroupFor(input.ageMonths, input.birthDateComplete);
    if (scores.normGroup != 0) {
        scores.SpeedSSFW = speedScoreFW(input.FWtt, scores.normGroup);
        scores.SpeedSSFV = speedScoreFV(input.FVtt, scores.normGroup);
        scores.AccuracySSFW = accuracySSFW(scores.normGroup, input.FWta);
        scores.IndexG1 = indexG1(scores.normGroup, scores.SpeedSSFW, scores.AccuracySSFW);
        scores.SpeedSS = combinedSpeedSS(scores.normGroup, scores.SpeedSSFW, scores.SpeedSSFV);
        scores.AccuracySS = combinedAccuracySS(scores.normGroup, input.FVta, input.FWta);
        scores.IndexSS = indexSS(scores.normGroup, scores.IndexG1, scores.SpeedSS, scores.AccuracySS);
    }

    // An absent score gets "[ n.v.t. ]" as its band in every group, never a row
    // of the table: a band beside an "n.v.t." score would suggest a result the
    // child does not have.
    if (present(scores.IndexSS) && scores.normGroup > 1) {
        // Reached only with an Index: in groups 2-4 an accuracy score without a speed score gives
        // none, and all three bands then read "[ n.v.t. ]".
        scores.SpeedBand = bandText(BandTable::SpeedBands, scores.SpeedSS);
        scores.AccuracyBand =
            scores.normGroup >= 5 ? NotApplicableBand : bandText(BandTable::AccuracyBands, scores.AccuracySS);
        // From group 5 on the Index is the speed score, so it keeps the speed band.
        scores.IndexBand = scores.normGroup >= 5 ? bandText(BandTable::SpeedBands, scores.SpeedSS)
                                                 : bandText(BandTable::IndexBands, scores.IndexSS);
    } else if (scores.normGroup == 1) {
        // Group 1 has no combined scores, so the bands come from the phoneme-deletion scores, and
        // bandText handles each absent one separately.
        scores.SpeedBand = bandText(BandTable::SpeedBands, scores.SpeedSSFW);
        scores.AccuracyBand = bandText(BandTable::AccuracyBands, scores.AccuracySSFW);
        scores.IndexBand = bandText(BandTable::IndexBands, scores.IndexG1);
    } else {
        scores.SpeedBand = scores.AccuracyBand = scores.IndexBand = NotApplicableBand;
    }
    return scores;
}

} // namespace Scoring
