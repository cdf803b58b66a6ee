#pragma once
// The middle block of the report: the totals of both subtests and the three
// standard scores with their confidence bands.
#include "report/ReportPage.h"

namespace Report
{

// Everything the block writes, as text.
struct ScoreBlockTexts {
    // Rows: total time, number correct, and "goed" (empty when not shown).
    QString fwTime, fwCorrect, fwCorrectWord;
    QString fvTime, fvCorrect, fvCorrectWord;
    // Scores ("n.v.t." when not shown) and bands.
    QString speedScore, accuracyScore, indexScore;
    QString speedBand, accuracyBand, indexBand;
};

inline const QString NotApplicable = QStringLiteral("n.v.t.");

ScoreBlockTexts scoreBlockTexts(const ReportInput &input, const Scoring::ReportScores &scores);

// Draws the block from one millimetre above frameTop; frameLeft is where the
// rows' pen goes back to.
void drawScoreBlock(TextCursor &cursor, int frameLeft, int frameTop, const ScoreBlockTexts &texts);

} // namespace Report
