/*
 * Holds the rules by which an administration moves from phase to phase and what each phase
 * permits. The functions keep no state: the caller passes a phase or subtest and stores the
 * answer. Some compare phases by size, so the numeric order of the constants matters.
 */
#include "participant/Testfase.h"

using Participant::Subtest;

namespace Testfase
{

int chosen(Subtest first)
{
    return first == Subtest::FV ? FVFirst : FWFirst;
}

bool lineCarriesScore(Subtest subtest, int testfase)
{
    // In FWSecond the FV subtest was finished first, so its line has a score; in FVSecond it does
    // not yet count as complete.
    if (subtest == Subtest::FV)
        return testfase == FVDone || testfase == FWSecond || testfase == BothReported;
    return testfase == FWDone || testfase == FVSecond || testfase == BothReported;
}

int afterFinish(Subtest subtest, int testfase)
{
    // Finishing the second subtest leaves the phase alone: FWSecond stays until an opened report
    // makes it BothReported.
    if (testfase >= FWSecond)
        return testfase;
    return subtest == Subtest::FV ? FVDone : FWDone;
}

int afterFollowOn(Subtest finished, bool another)
{
    if (finished == Subtest::FV)
        return another ? FWSecond : FVDone;
    return another ? FVSecond : FWDone;
}

int afterReportOpened(int testfase)
{
    return testfase > FWDone ? BothReported : testfase;
}

bool deletesResumeFile(int testfase)
{
    return testfase == BothReported;
}

std::optional<ResumeStep> resumeDispatch(int testfase)
{
    switch (testfase) {
    case FVFirst:
        return ResumeStep{Subtest::FV, false, FVFirst};
    case FWFirst:
        return ResumeStep{Subtest::FW, false, FWFirst};
    // A finished first subtest resumes at the other one, with the phase already moved to second.
    case FVDone:
        return ResumeStep{Subtest::FW, true, FWSecond};
    case FWDone:
        return ResumeStep{Subtest::FV, true, FVSecond};
    case FWSecond:
        return ResumeStep{Subtest::FW, true, FWSecond};
    case FVSecond:
        return ResumeStep{Subtest::FV, true, FVSecond};
    default:
        return std::nullopt;
    }
}

} // namespace Testfase
