#pragma once
// Speed standard scores on the Wechsler scale (1-19) from the total answer
// times and the age group, through the two fitted norm polynomials. A score of
// 0 means "no score" everywhere in the program.
#include <QtGlobal>

namespace Scoring
{

// The age group G (1-8) from the age in whole months; 0 outside 78-173
// months or when a birth-date field is empty.
int normGroupFor(int ageMonths, bool birthDateComplete);

// Phoneme deletion (FW) speed score from FWtt, whole seconds over items 1-12.
// 0 when the group is 0 or the time is missing (999, or 1000 and more).
long double speedScoreFW(qint64 FWtt, int normGroup);

// Phoneme exchange (FV) speed score from FVtt, whole seconds over items 1-12.
// 0 when the group is 0 or 1 (no norm for the youngest) or FVtt is 1000 or more;
// FVtt 999 is a real time of 99.9 tens of seconds.
long double speedScoreFV(qint64 FVtt, int normGroup);

struct SpeedScores {
    long double FVss = 0;
    long double FWss = 0;
};

// Both speed scores of one administration; a pure function of its four inputs.
SpeedScores computeSpeedScores(qint64 FVtt, qint64 FWtt, int ageMonths, bool birthDateComplete);

} // namespace Scoring
