/*
 * Works out each phase from the one before and holds nothing itself. A first choice leads through
 * finish and follow-on to a second subtest, opening the report ends the row, and resumeStep enters
 * it again partway. Two functions compare phases by size, so the order of the enum's numbers is
 * part of the logic.
 */
#include "participant/AdministrationState.h"

namespace Participant
{

using State = AdministrationState;

AdministrationState stateAfterChoice(Subtest first)
{
    return first == Subtest::FV ? State::FvFirst : State::FwFirst;
}

bool lineCarriesScore(Subtest subtest, AdministrationState state)
{
    // At FvSecond FV is still being given, so its line has no score yet while the FW line does.
    if (subtest == Subtest::FV)
        return state == State::FvDone || state == State::FwSecond || state == State::BothReported;
    return state == State::FwDone || state == State::FvSecond || state == State::BothReported;
}

AdministrationState stateAfterFinish(Subtest subtest, AdministrationState state)
{
    if (state >= State::FwSecond)
        return state;
    return subtest == Subtest::FV ? State::FvDone : State::FwDone;
}

AdministrationState stateAfterFollowOn(Subtest finished, bool another)
{
    if (finished == Subtest::FV)
        return another ? State::FwSecond : State::FvDone;
    return another ? State::FvSecond : State::FwDone;
}

AdministrationState stateAfterReportOpened(AdministrationState state)
{
    // FwSecond (5) becomes BothReported (7), while FvDone (3) stays 3 because one subtest is no
    // complete administration.
    return state > State::FwDone ? State::BothReported : state;
}

bool deletesResumeFile(AdministrationState state)
{
    return state == State::BothReported;
}

std::optional<ResumeStep> resumeStep(AdministrationState state)
{
    // FvDone continues as if the follow-on prompt had been accepted; FwSecond returns to itself.
    switch (state) {
    case State::FvFirst:
        return ResumeStep{Subtest::FV, false, State::FvFirst};
    case State::FwFirst:
        return ResumeStep{Subtest::FW, false, State::FwFirst};
    case State::FvDone:
        return ResumeStep{Subtest::FW, true, State::FwSecond};
    case State::FwDone:
        return ResumeStep{Subtest::FV, true, State::FvSecond};
    case State::FwSecond:
        return ResumeStep{Subtest::FW, true, State::FwSecond};
    case State::FvSecond:
        return ResumeStep{Subtest::FV, true, State::FvSecond};
    default:
        return std::nullopt;
    }
}

} // namespace Participant
