#pragma once
// Where an administration stands: one small integer, stored as field 13 of
// both result lines. It decides which line carries a speed standard score,
// where a resumed administration continues and when its resume file goes.
#include "participant/ResultLine.h"

#include <optional>

namespace Testfase
{

constexpr int NothingChosen = 0;
constexpr int FVFirst = 1;      // FV chosen first, not finished
constexpr int FWFirst = 2;      // FW chosen first, not finished
constexpr int FVDone = 3;       // FV finished, FW not administered
constexpr int FWDone = 4;       // FW finished, FV not administered
constexpr int FWSecond = 5;     // FV finished, FW administered second
constexpr int FVSecond = 6;     // FW finished, FV administered second
constexpr int BothReported = 7; // both finished and the report opened

// The subtest choice: 1 for FV, 2 for FW.
int chosen(Participant::Subtest first);

// Whether the line of subtest ends with its standard score: FV at 3, 5 and 7, FW at 4, 6 and 7.
bool lineCarriesScore(Participant::Subtest subtest, int testfase);

// The finish button of a test phase: 3 (FV) or 4 (FW) while the subtest was the
// first one (code below 5); the second subtest leaves the code as it is.
int afterFinish(Participant::Subtest subtest, int testfase);

// The follow-on prompt after a first subtest: "Ja" starts the other one (5 after FV,
// 6 after FW), "Nee" ends with one subtest (3 or 4).
int afterFollowOn(Participant::Subtest finished, bool another);

// TESTRAPPORT on the completion screen: 7 once both subtests were given.
int afterReportOpened(int testfase);

// Only a complete administration loses its resume file when the report closes.
bool deletesResumeFile(int testfase);

// Which screen continuing an interrupted administration shows, and on which
// phase OtherSubtestDone is set. Empty for 0, 7 and any unknown code: the
// entry screen stays.
struct ResumeStep {
    Participant::Subtest instruction; // TFVin for FV, TFWin for FW; its phase gets OtherSubtestDone
    bool OtherSubtestDone = false;
    int newTestfase = 0;
};
std::optional<ResumeStep> resumeDispatch(int testfase);

} // namespace Testfase
