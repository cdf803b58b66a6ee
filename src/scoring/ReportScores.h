#pragma once
// The report's standard scores: the speed scores of both subtests, the
// accuracy scores, the combined scores and the Index, with their confidence
// bands. Accuracy norms exist for groups 1-4 only, phoneme-exchange speed norms
// for groups 2-8; in group 1 every score rests on phoneme deletion alone.
// A score of 0 is absent; any other score lies in 1-19.
#include <QString>
#include <QtGlobal>

namespace Scoring
{

struct ReportScoreInput {
    int ageMonths = 0;
    bool birthDateComplete = true; // all three birth-date fields filled in
    qint64 FVtt = 0;
    qint64 FVta = 0;
    qint64 FWtt = 0;
    qint64 FWta = 0;
};

struct ReportScores {
    int normGroup = 0;
    long double SpeedSSFW = 0;
    long double AccuracySSFW = 0;
    long double IndexG1 = 0;
    long double SpeedSSFV = 0;
    long double SpeedSS = 0;
    long double AccuracySS = 0;
    long double IndexSS = 0;
    QString SpeedBand;
    QString AccuracyBand;
    QString IndexBand;
};

// Band text of a score that is not applicable.
inline const QString NotApplicableBand = QStringLiteral("[ n.v.t. ]");

enum class BandTable { SpeedBands, AccuracyBands, IndexBands };

// The band row of a score rounded to the nearest whole number (a half to the
// even neighbour); "[ n.v.t. ]" for an absent score (0).
QString bandText(BandTable table, long double score);

// Limits a computed score to 1-19; exactly 0 stays 0 (absent).
long double limitScore(long double value);

// The combinations of the report, each already limited; an absent input
// (0) gives an absent result where the combination needs it.
long double accuracySSFW(int normGroup, qint64 FWta);
long double indexG1(int normGroup, long double SpeedSSFW, long double AccuracySSFW);
long double combinedSpeedSS(int normGroup, long double SpeedSSFW, long double SpeedSSFV);
long double combinedAccuracySS(int normGroup, qint64 FVta, qint64 FWta);
long double indexSS(int normGroup, long double IndexG1, long double SpeedSS, long double AccuracySS);

ReportScores computeReportScores(const ReportScoreInput &input);

} // namespace Scoring
