#include "scoring/ReportScores.h"

#include "scoring/Rounding.h"
#include "scoring/SpeedScore.h"

#include <array>
#include <cmath>

namespace Scoring
{

namespace
{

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

const std::array<QString, 19> AccuracyBands{
    QStringLiteral("[ 1 - 4 ]"), QStringLiteral("[ 2 - 5 ]"), QStringLiteral("[ 3 - 6 ]"),
    QStringLiteral("[ 3 - 7 ]"), QStringLiteral("[ 4 - 7 ]"), QStringLiteral("[ 5 - 8 ]"),
    QStringLiteral("[ 6 - 9 ]"), QStringLiteral("[ 7 - 10]"), QStringLiteral("[ 8 - 11]"),
    QStringLiteral("[ 8 - 12]"), QStringLiteral("[ 9 - 12]"), QStringLiteral("[10 - 13]"),
    QStringLiteral("[11 - 14]"), QStringLiteral("[12 - 15]"), QStringLiteral("[13 - 16]"),
    QStringLiteral("[13 - 17]"), QStringLiteral("[14 - 17]"), QStringLiteral("[15 - 18]"),
    QStringLiteral("[16 - 19]"),
};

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
    return score != 0;
}

// Accuracy totals above 12 contain a missing item.
long double accuracyValue(qint64 total)
{
    return total <= 12 ? static_cast<long double>(total) : Missing;
}

} // namespace

QString bandText(BandTable table, long double score)
{
    if (!present(score))
        return NotApplicableBand;
    const auto &rows = table == BandTable::SpeedBands      ? SpeedBands
                       : table == BandTable::AccuracyBands ? AccuracyBands
                                                           : IndexBands;
    // A limited score always rounds to 1-19; the clamp only guards the lookup.
    const qint64 row = qBound(qint64(1), roundHalfToEven(score), qint64(19));
    return rows[row - 1];
}

long double limitScore(long double value)
{
    if (value != 0 && value > 19)
        value = 19;
    if (value != 0 && value < 1)
        value = 1;
    return value;
}

long double accuracySSFW(int normGroup, qint64 FWta)
{
    const long double afw = accuracyValue(FWta);
    if (normGroup != 1 || afw == Missing)
        return 0;
    return limitScore(1.190454628L * afw + 1.132570506L);
}

long double indexG1(int normGroup, long double SpeedSSFW, long double AccuracySSFW)
{
    if (normGroup != 1 || !present(SpeedSSFW) || !present(AccuracySSFW))
        return 0;
    return limitScore((SpeedSSFW + AccuracySSFW) * 0.621363648L - 2.452528064L);
}

long double combinedSpeedSS(int normGroup, long double SpeedSSFW, long double SpeedSSFV)
{
    if (normGroup < 2 || normGroup > 8 || !present(SpeedSSFW) || !present(SpeedSSFV))
        return 0;
    return limitScore((SpeedSSFW + SpeedSSFV) / 10.0L * 5.774376003L - 1.547894392L);
}

long double combinedAccuracySS(int normGroup, qint64 FVta, qint64 FWta)
{
    const long double afv = accuracyValue(FVta);
    const long double afw = accuracyValue(FWta);
    if (normGroup < 2 || normGroup > 4 || afv == Missing || afw == Missing)
        return 0;
    const long double b = normGroup + 6;
    const long double h = (afv + afw) / 10.0L;
    const auto pow = [](long double x, int n) {
        long double r = x;
        for (int i = 1; i < n; ++i)
            r *= x;
        return r;
    };
    // Summed term by term in this order, as the norms were fitted and stored.
    long double v = 5.0237e-5L * pow(b, 5);
    v -= 4.200749456L;
    v += 0.115283315L * pow(h, 5) * b;
    v += 15.322131208L * h;
    v += 4.5132e-5L * pow(h, 2) * pow(b, 5);
    v -= 2.066513887L * pow(h, 4);
    v -= 0.001475925L * h * pow(b, 4);
    v -= 4.5842e-5L * pow(h, 5) * pow(b, 4);
    // In the oldest accuracy group fewer than four correct answers in all is the
    // floor of the norm, whatever the fitted curve gives there.
    if (normGroup > 3 && h < 0.4L && v != 0)
        v = 1;
    return limitScore(v);
}

long double indexSS(int normGroup, long double IndexG1, long double SpeedSS, long double AccuracySS)
{
    long double v = 0;
    if (normGroup == 1 && present(IndexG1))
        v = IndexG1;
    else if (normGroup >= 2 && normGroup <= 4 && present(SpeedSS) && present(AccuracySS))
        v = (SpeedSS + AccuracySS) * 0.568574L - 1.39053L;
    else if (present(SpeedSS))
        v = SpeedSS;
    return limitScore(v);
}

ReportScores computeReportScores(const ReportScoreInput &input)
{
    ReportScores s;
    s.normGroup = normGroupFor(input.ageMonths, input.birthDateComplete);
    if (s.normGroup != 0) {
        s.SpeedSSFW = speedScoreFW(input.FWtt, s.normGroup);
        s.SpeedSSFV = speedScoreFV(input.FVtt, s.normGroup);
        s.AccuracySSFW = accuracySSFW(s.normGroup, input.FWta);
        s.IndexG1 = indexG1(s.normGroup, s.SpeedSSFW, s.AccuracySSFW);
        s.SpeedSS = combinedSpeedSS(s.normGroup, s.SpeedSSFW, s.SpeedSSFV);
        s.AccuracySS = combinedAccuracySS(s.normGroup, input.FVta, input.FWta);
        s.IndexSS = indexSS(s.normGroup, s.IndexG1, s.SpeedSS, s.AccuracySS);
    }

    // An absent score gets "[ n.v.t. ]" as its band in every group, never a row
    // of the table: a band beside an "n.v.t." score would suggest a result the
    // child does not have.
    if (present(s.IndexSS) && s.normGroup > 1) {
        s.SpeedBand = bandText(BandTable::SpeedBands, s.SpeedSS);
        s.AccuracyBand =
            s.normGroup >= 5 ? NotApplicableBand : bandText(BandTable::AccuracyBands, s.AccuracySS);
        // From group 5 on the Index is the speed score, so it keeps the speed band.
        s.IndexBand = s.normGroup >= 5 ? bandText(BandTable::SpeedBands, s.SpeedSS)
                                       : bandText(BandTable::IndexBands, s.IndexSS);
    } else if (s.normGroup == 1) {
        s.SpeedBand = bandText(BandTable::SpeedBands, s.SpeedSSFW);
        s.AccuracyBand = bandText(BandTable::AccuracyBands, s.AccuracySSFW);
        s.IndexBand = bandText(BandTable::IndexBands, s.IndexG1);
    } else {
        s.SpeedBand = s.AccuracyBand = s.IndexBand = NotApplicableBand;
    }
    return s;
}

} // namespace Scoring
