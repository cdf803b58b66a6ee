#pragma once
// The middle block of the report: the totals of both subtests and the three
// standard scores with their confidence bands.
#include "report/ReportInput.h"
#include "report/TextCursor.h"
#include "scoring/ReportScores.h"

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

// Everything the page says of the administration: its age and scores, and the
// score block's texts. drawReport draws exactly this; the group overview lists
// it, so a child's row there always equals the child's own page.
struct ReportContent {
    ReportOutcome outcome;
    ScoreBlockTexts texts;
};
ReportContent reportContent(const ReportInput &input);

// Draws the block from one millimetre above frameTop; frameLeft is where the
// rows' pen goes back to.
void drawScoreBlock(TextCursor &cursor, int frameLeft, int frameTop, const ScoreBlockTexts &texts);

} // namespace Report
