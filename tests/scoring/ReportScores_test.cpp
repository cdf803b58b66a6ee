/*
 * Checks the way from raw results to what the report shows: age in months picks a norm group, the
 * group and the raw values give scores, and the scores pick band texts. The separate formulas and
 * tables come first, then computeReportScores() on whole administrations built by input() and
 * withAge(), and last the edges of the age groups. A score of 0 means absent throughout, which
 * works because limitScore() brings other values into 1 to 19. Unrounded scores are compared
 * within a tolerance, rounded ones exactly.
 */
#include "scoring/ReportScores.h"
#include "scoring/Rounding.h"

#include <gtest/gtest.h>

using namespace Scoring;

namespace
{

// Ten characters long, where the band rows have nine, so the length check in BandTables also
// catches this text turning up for a valid score.
const QString NVT = QStringLiteral("[ n.v.t. ]");

int monthsOfGroup(int group)
{
    // Group 1 starts at 78 months and each group spans 12; the 5 puts the age well inside. Group 4
    // gives 78 + 36 + 5 = 119, within 114 to 125.
    return 78 + 12 * (group - 1) + 5;
}

// A complete administration unless a case says otherwise.
ReportScoreInput input(int group, qint64 FVtt, qint64 FVta, qint64 FWtt, qint64 FWta)
{
    // birthDateComplete keeps its default, which has to be true for the cases below to get a
    // group. The four raw values share one type, so a swapped pair would compile unnoticed: the
    // order is FV before FW, and time before accuracy within each.
    ReportScoreInput in;
    in.ageMonths = monthsOfGroup(group);
    in.FVtt = FVtt;
    in.FVta = FVta;
    in.FWtt = FWtt;
    in.FWta = FWta;
    return in;
}

TEST(ReportScores, WorkedCombinations)
{
    // Exact decimal results of the published coefficients.
    EXPECT_NEAR(double(accuracySSFW(1, 12)), 15.418026042, 1e-13);
    // The long double literal matters: where long double is wider than double, a plain 15.4 is a
    // different number and the exact comparison would fail.
    EXPECT_EQ(roundHalfAwayFromZeroUnchecked(accuracySSFW(1, 12), 1), 15.4L);
    // None correct is still a result, so it gets a low score and not the 0 of an absent one.
    EXPECT_NEAR(double(accuracySSFW(1, 0)), 1.132570506, 1e-13);
    EXPECT_EQ(roundHalfAwayFromZeroUnchecked(accuracySSFW(1, 0), 1), 1.1L);
    EXPECT_NEAR(double(indexG1(1, 10, 10)), 9.974744896, 1e-13);
    EXPECT_EQ(roundHalfAwayFromZeroUnchecked(indexG1(1, 10, 10), 1), 10.0L);
    // bandText() takes the unrounded score and rounds it itself: 9.97 goes to row 10.
    EXPECT_EQ(bandText(BandTable::IndexBands, indexG1(1, 10, 10)), QStringLiteral("[ 9 - 11]"));
    // One outcome for seven groups: the combination of the two speed scores does not vary with the
    // group here.
    for (int group = 2; group <= 8; ++group) {
        EXPECT_NEAR(double(combinedSpeedSS(group, 10, 10)), 10.000857614, 1e-13) << group;
        EXPECT_EQ(roundHalfAwayFromZeroUnchecked(combinedSpeedSS(group, 10, 10), 1), 10.0L);
    }
    // Stops at 4 because a combined accuracy score exists for groups 2 to 4 only; from group 5 on
    // the Index is the speed score.
    for (int group = 2; group <= 4; ++group) {
        EXPECT_NEAR(double(indexSS(group, 0, 10, 10)), 9.98095, 1e-13) << group;
        EXPECT_EQ(roundHalfAwayFromZeroUnchecked(indexSS(group, 0, 10, 10), 1), 10.0L);
    }
}

// Accuracy for groups 2-4 from an exact rational evaluation (python3 fractions)
// of the fitted sum with b = group + 6 and h = (FVta + FWta) / 10.
TEST(ReportScores, CombinedAccuracy)
{
    // expected is the unrounded score and shown the same score at one decimal. For group 3 with 6
    // and 6, b is 9 and h is 1.2, giving 6.9178 and 6.9.
    struct Case {
        int group;
        qint64 FVta, FWta;
        long double expected;
        long double shown;
    } cases[] = {
        {2, 10, 10, 12.354146704L, 12.4L},
        {3, 10, 10, 11.215620539L, 11.2L},
        {4, 10, 10, 9.158511568L, 9.2L},
        {2, 12, 12, 18.15129615176192L, 18.2L},
        {3, 6, 6, 6.91782152101216L, 6.9L},
        {2, 1, 2, 1, 1}, // raw 0.347: limited to 1
        {3, 2, 2, 1.40217186161632L, 1.4L},
        {4, 1, 2, 1, 1},                    // raw 1.383, but fewer than 4 correct in group 4
        {4, 2, 2, 1.72442306234880L, 1.7L}, // h exactly 0.4 is not below 0.4
        {4, 0, 0, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " FVta " << c.FVta << " FWta " << c.FWta);
        const long double v = combinedAccuracySS(c.group, c.FVta, c.FWta);
        EXPECT_NEAR(double(v), double(c.expected), 1e-12);
        EXPECT_EQ(roundHalfAwayFromZeroUnchecked(v, 1), c.shown);
    }
    EXPECT_EQ(combinedAccuracySS(2, 13, 10), 0.0L); // 13 and more: a missing item
    // Either count alone makes the result absent: here FVta is valid and FWta is not.
    EXPECT_EQ(combinedAccuracySS(2, 10, 999), 0.0L);
    EXPECT_EQ(combinedAccuracySS(1, 10, 10), 0.0L);
    EXPECT_EQ(combinedAccuracySS(5, 10, 10), 0.0L);
}

TEST(ReportScores, Limits)
{
    // 0 has to pass through unchanged, or an absent score would turn into the lowest real one.
    // Other values below 1 become 1, those above 19 become 19, and 7.25 keeps its decimals.
    const std::pair<long double, long double> cases[] = {
        {0, 0}, {0.5L, 1}, {-3, 1}, {1, 1}, {19, 19}, {19.0001L, 19}, {1e6L, 19}, {7.25L, 7.25L},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(limitScore(value), expected) << double(value);
}

TEST(ReportScores, BandTables)
{
    EXPECT_EQ(bandText(BandTable::SpeedBands, 4), QStringLiteral("[ 4 - 6 ]"));
    // The score selects a row of its own; the bands are not searched for one that contains it. 5
    // also lies within "[ 5 - 7 ]", but that is the text of row 6.
    EXPECT_EQ(bandText(BandTable::SpeedBands, 5), QStringLiteral("[ 4 - 6 ]"));
    EXPECT_EQ(bandText(BandTable::SpeedBands, 15), QStringLiteral("[14 - 16]"));
    EXPECT_EQ(bandText(BandTable::SpeedBands, 16), QStringLiteral("[14 - 16]"));
    EXPECT_EQ(bandText(BandTable::SpeedBands, 19), QStringLiteral("[17 - 19]"));
    EXPECT_EQ(bandText(BandTable::AccuracyBands, 1), QStringLiteral("[ 1 - 4 ]"));
    EXPECT_EQ(bandText(BandTable::AccuracyBands, 8), QStringLiteral("[ 7 - 10]"));
    EXPECT_EQ(bandText(BandTable::AccuracyBands, 19), QStringLiteral("[16 - 19]"));
    EXPECT_EQ(bandText(BandTable::IndexBands, 1), QStringLiteral("[ 1 - 2 ]"));
    EXPECT_EQ(bandText(BandTable::IndexBands, 14), QStringLiteral("[13 - 14]"));
    // Halves go to the even row.
    EXPECT_EQ(bandText(BandTable::IndexBands, 4.5L), QStringLiteral("[ 4 - 5 ]"));
    // 5.5 goes up to row 6 while 4.5 above goes down to row 4. Rounding halves away from zero, as
    // is done for the shown decimals, would have put 4.5 in row 5.
    EXPECT_EQ(bandText(BandTable::IndexBands, 5.5L), QStringLiteral("[ 6 - 7 ]"));
    EXPECT_EQ(bandText(BandTable::IndexBands, 13.5L), QStringLiteral("[13 - 14]"));
    EXPECT_EQ(bandText(BandTable::IndexBands, 1.4999L), QStringLiteral("[ 1 - 2 ]"));
    EXPECT_EQ(bandText(BandTable::SpeedBands, 18.5L), QStringLiteral("[16 - 18]"));
    EXPECT_EQ(bandText(BandTable::AccuracyBands, 0), NVT);
    for (BandTable t : {BandTable::SpeedBands, BandTable::AccuracyBands, BandTable::IndexBands})
        for (int score = 1; score <= 19; ++score)
            EXPECT_EQ(bandText(t, score).size(), 9) << score;
}

// The three confidence-band tables whole: score, speed, accuracy, Index.
// Typed from the test's norm tables, not from our own.
TEST(ReportScores, AllBandRows)
{
    const struct {
        int score;
        const char *speed, *accuracy, *index;
    } rows[] = {
        {1, "[ 1 - 3 ]", "[ 1 - 4 ]", "[ 1 - 2 ]"},  {2, "[ 2 - 3 ]", "[ 2 - 5 ]", "[ 2 - 3 ]"},
        {3, "[ 3 - 4 ]", "[ 3 - 6 ]", "[ 3 - 4 ]"},  {4, "[ 4 - 6 ]", "[ 3 - 7 ]", "[ 4 - 5 ]"},
        {5, "[ 4 - 6 ]", "[ 4 - 7 ]", "[ 5 - 6 ]"},  {6, "[ 5 - 7 ]", "[ 5 - 8 ]", "[ 6 - 7 ]"},
        {7, "[ 6 - 8 ]", "[ 6 - 9 ]", "[ 6 - 8 ]"},  {8, "[ 7 - 9 ]", "[ 7 - 10]", "[ 7 - 9 ]"},
        {9, "[ 8 - 10]", "[ 8 - 11]", "[ 8 - 10]"},  {10, "[ 9 - 11]", "[ 8 - 12]", "[ 9 - 11]"},
        {11, "[10 - 12]", "[ 9 - 12]", "[10 - 12]"}, {12, "[11 - 13]", "[10 - 13]", "[11 - 13]"},
        {13, "[12 - 14]", "[11 - 14]", "[12 - 14]"}, {14, "[13 - 15]", "[12 - 15]", "[13 - 14]"},
        {15, "[14 - 16]", "[13 - 16]", "[14 - 15]"}, {16, "[14 - 16]", "[13 - 17]", "[15 - 16]"},
        {17, "[15 - 17]", "[14 - 17]", "[16 - 17]"}, {18, "[16 - 18]", "[15 - 18]", "[17 - 18]"},
        {19, "[17 - 19]", "[16 - 19]", "[18 - 19]"},
    };
    // Guards the typed table itself: a row left out would otherwise go untested without a failure.
    ASSERT_EQ(std::size(rows), 19u);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.score);
        EXPECT_EQ(bandText(BandTable::SpeedBands, row.score), QString::fromLatin1(row.speed));
        EXPECT_EQ(bandText(BandTable::AccuracyBands, row.score), QString::fromLatin1(row.accuracy));
        EXPECT_EQ(bandText(BandTable::IndexBands, row.score), QString::fromLatin1(row.index));
    }
}

// The cases fill this by position, and seven fields in a row have the same type, so a new field or
// another order means going through the whole table.
struct ReportCase {
    const char *what;
    ReportScoreInput in;
    int group;
    // Unrounded scores, 0 = absent.
    long double SpeedSSFW, AccuracySSFW, IndexG1, SpeedSSFV, SpeedSS, AccuracySS, IndexSS;
    // In group 1 the speed and accuracy bands follow the FW scores, in later groups the combined
    // ones. Group 1 with SpeedSSFW 15.35 gets row 15, "[14 - 16]"; group 4 with SpeedSS 9.95 gets
    // row 10, "[ 9 - 11]".
    const char *speedBand;
    const char *accuracyBand;
    const char *indexBand;
};

ReportScoreInput withAge(int months, bool complete = true)
{
    ReportScoreInput in = input(1, 60, 10, 30, 10);
    // Replaces the group 1 age that input() set, while the raw values stay the same, so only the
    // age and the flag decide the group. Age 119 with an incomplete birth date would be group 4,
    // which shows that the flag alone takes the group away.
    in.ageMonths = months;
    in.birthDateComplete = complete;
    return in;
}

// Speed scores from the exact evaluation of the norm polynomials (see the
// speed score tests); the combined scores worked out from them in python3
// with exact fractions.
const ReportCase reportCases[] = {
    {"age 77: no group", withAge(77), 0, 0, 0, 0, 0, 0, 0, 0, "[ n.v.t. ]", "[ n.v.t. ]", "[ n.v.t. ]"},
    {"age 174: no group", withAge(174), 0, 0, 0, 0, 0, 0, 0, 0, "[ n.v.t. ]", "[ n.v.t. ]", "[ n.v.t. ]"},
    {"birth date incomplete", withAge(119, false), 0, 0, 0, 0, 0, 0, 0, 0, "[ n.v.t. ]", "[ n.v.t. ]",
     "[ n.v.t. ]"},
    {"group 1 rests on FW alone", input(1, 60, 10, 20, 12), 1, 15.348388549L, 15.418026042L,
     16.6646035421442L, 0, 0, 0, 16.6646035421442L, "[14 - 16]", "[13 - 16]", "[16 - 17]"},
    {"group 1 with FWta 0", input(1, 60, 10, 20, 0), 1, 15.348388549L, 1.132570506L, 7.78814077695343L, 0, 0,
     0, 7.78814077695343L, "[14 - 16]", "[ 1 - 4 ]", "[ 7 - 9 ]"},
    // Mended: the group-1 bands of absent scores are not applicable, not a row.
    {"group 1, FW not administered", input(1, 60, 10, 1199, 11988), 1, 0, 0, 0, 0, 0, 0, 0, "[ n.v.t. ]",
     "[ n.v.t. ]", "[ n.v.t. ]"},
    {"group 1, FW time missing but accuracy complete", input(1, 60, 10, 999, 8), 1, 0, 10.65620753L, 0, 0, 0,
     0, 0, "[ n.v.t. ]", "[ 9 - 12]", "[ n.v.t. ]"},
    {"group 4 complete", input(4, 60, 10, 30, 10), 4, 7.682839063L, 0, 0, 12.234464446L, 9.95310555068373L,
     9.158511568L, 9.47583859163848L, "[ 9 - 11]", "[ 8 - 11]", "[ 8 - 10]"},
    {"group 2 complete", input(2, 100, 10, 30, 10), 2, 10.916303039L, 0, 0, 13.105642434L, 12.3232801564666L,
     12.354146704L, 12.6404132997629L, "[11 - 13]", "[10 - 13]", "[12 - 14]"},
    // Mended: in groups 2-4 an absent accuracy score gets no band either (was the first row).
    {"group 4, FV accuracy incomplete", input(4, 60, 999, 30, 10), 4, 7.682839063L, 0, 0, 12.234464446L,
     9.95310555068373L, 0, 9.95310555068373L, "[ 9 - 11]", "[ n.v.t. ]", "[ 9 - 11]"},
    {"group 5: no accuracy norm, Index is speed", input(5, 200, 10, 30, 10), 5, 6.311522453L, 0, 0,
     5.931223435L, 5.52152741464941L, 0, 5.52152741464941L, "[ 5 - 7 ]", "[ n.v.t. ]", "[ 5 - 7 ]"},
    {"group 8", input(8, 143, 12, 10, 12), 8, 12.520116571L, 0, 0, 1.139480041648L, 6.33967029707347L, 0,
     6.33967029707347L, "[ 5 - 7 ]", "[ n.v.t. ]", "[ 5 - 7 ]"},
    {"only FW administered, group 3", input(3, 1199, 11988, 30, 10), 3, 9.262136171L, 0, 0, 0, 0, 0, 0,
     "[ n.v.t. ]", "[ n.v.t. ]", "[ n.v.t. ]"},
    // Without an Index the bands stay not applicable, even beside a present accuracy score.
    {"FWtt 999 is missing, group 3", input(3, 60, 10, 999, 10), 3, 0, 0, 0, 13.739906583L, 0, 11.215620539L,
     0, "[ n.v.t. ]", "[ n.v.t. ]", "[ n.v.t. ]"},
    {"FVtt 999 is used, group 3", input(3, 999, 10, 30, 10), 3, 9.262136171L, 0, 0, 1, 4.37784889253407L,
     11.215620539L, 7.47551128856505L, "[ 4 - 6 ]", "[ 9 - 12]", "[ 6 - 8 ]"},
};

// The cases also fix how absence spreads. Without an FW speed score there is no Index; groups 2 to
// 4 then lose their accuracy band too, while group 1 keeps it. Without a combined accuracy score
// the Index equals SpeedSS. 999 counts as missing for FWtt, but for FVtt it is a real time that
// scores 1.
TEST(ReportScores, ComputeReportScoresTable)
{
    for (const ReportCase &c : reportCases) {
        SCOPED_TRACE(c.what);
        const ReportScores r = computeReportScores(c.in);
        EXPECT_EQ(r.normGroup, c.group);
        const std::pair<long double, long double> scores[] = {
            {r.SpeedSSFW, c.SpeedSSFW}, {r.AccuracySSFW, c.AccuracySSFW}, {r.IndexG1, c.IndexG1},
            {r.SpeedSSFV, c.SpeedSSFV}, {r.SpeedSS, c.SpeedSS},           {r.AccuracySS, c.AccuracySS},
            {r.IndexSS, c.IndexSS},
        };
        // Runs parallel to scores, so both lists and the 7 in the loop have to change together.
        const char *names[] = {"SpeedSSFW", "AccuracySSFW", "IndexG1", "SpeedSSFV",
                               "SpeedSS",   "AccuracySS",   "IndexSS"};
        for (int i = 0; i < 7; ++i) {
            // An absent score is exactly 0; a tolerance would let a tiny computed value pass for
            // it.
            if (scores[i].second == 0)
                EXPECT_EQ(scores[i].first, 0.0L) << names[i];
            else
                EXPECT_NEAR(double(scores[i].first), double(scores[i].second), 1e-11) << names[i];
        }
        EXPECT_EQ(r.SpeedBand, QString::fromLatin1(c.speedBand));
        EXPECT_EQ(r.AccuracyBand, QString::fromLatin1(c.accuracyBand));
        // Bands come from the unrounded score. The complete group 4 case has Index 9.476, row 9
        // and "[ 8 - 10]"; rounding first to 9.5 and then to the even row 10 would give "[ 9 -
        // 11]".
        EXPECT_EQ(r.IndexBand, QString::fromLatin1(c.indexBand));
    }
}

TEST(ReportScores, GroupBoundaries)
{
    // Both sides of the outer edges and of the first inner one. Eight groups of 12 months from 78
    // end at 78 + 96 - 1 = 173, so 77 and 174 have no group.
    const std::pair<int, int> cases[] = {{77, 0}, {78, 1}, {89, 1}, {90, 2}, {173, 8}, {174, 0}};
    for (const auto &[months, group] : cases)
        EXPECT_EQ(computeReportScores(withAge(months)).normGroup, group) << months;
}

} // namespace
