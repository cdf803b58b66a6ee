#pragma once
// Where an administration stands. Stored as field 13 ("Testfase") of both
// result lines, so every value keeps its number; a line may carry a number
// none of them names, which is held as it is and continues nowhere. It decides
// which line carries a speed standard score, where a resumed administration
// continues and when its resume file goes.
#include "participant/Subtest.h"

#include <optional>

namespace Participant
{

enum class AdministrationState : int {
    NothingChosen = 0,
    FvFirst = 1,      // FV chosen first, not finished
    FwFirst = 2,      // FW chosen first, not finished
    FvDone = 3,       // FV finished, FW not administered
    FwDone = 4,       // FW finished, FV not administered
    FwSecond = 5,     // FV finished, FW administered second
    FvSecond = 6,     // FW finished, FV administered second
    BothReported = 7, // both finished and the report opened
};

// The number stored in the files, and back.
inline int stateNumber(AdministrationState state)
{
    return int(state);
}
inline AdministrationState stateFromNumber(int number)
{
    return AdministrationState(number);
}

// The subtest choice: FvFirst or FwFirst.
AdministrationState stateAfterChoice(Subtest first);

// Whether the line of subtest ends with its standard score: FV at FvDone,
// FwSecond and BothReported, FW at FwDone, FvSecond and BothReported.
bool lineCarriesScore(Subtest subtest, AdministrationState state);

// The finish button of a test screen: FvDone or FwDone while the subtest was
// the first one (below FwSecond); the second subtest leaves the state as it is.
AdministrationState stateAfterFinish(Subtest subtest, AdministrationState state);

// The follow-on prompt after a first subtest: "Ja" starts the other one
// (FwSecond after FV, FvSecond after FW), "Nee" ends with one subtest (FvDone or FwDone).
AdministrationState stateAfterFollowOn(Subtest finished, bool another);

// TESTRAPPORT on the completion screen: BothReported once both subtests were given.
AdministrationState stateAfterReportOpened(AdministrationState state);

// Only a complete administration loses its resume file when the report closes.
bool deletesResumeFile(AdministrationState state);

// Which instruction screen continuing an interrupted administration shows,
// and whether its test screen counts the other subtest as done. Empty for
// NothingChosen, BothReported and any unknown number: the entry screen stays.
struct ResumeStep {
    Subtest instruction;
    bool otherSubtestDone = false;
    AdministrationState newState = AdministrationState::NothingChosen;
};
std::optional<ResumeStep> resumeStep(AdministrationState state);

} // namespace Participant
