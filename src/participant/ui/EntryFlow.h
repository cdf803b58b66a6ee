#pragma once
// What the entry screen asks of the screens around it: the subtest choice
// it came from, and the instruction and test screens that follow it. The top
// layer implements it, so the entry screen includes none of those screens.
#include "participant/Subtest.h"

class EntryFlow
{
public:
    virtual ~EntryFlow() = default;

    // The subtest chosen before the entry screen was shown.
    virtual Participant::Subtest chosenSubtest() const = 0;
    // Whether the main menu showed the entry screen to resume an interrupted administration.
    virtual bool resumeRequested() const = 0;
    virtual void hideSubtestChoice() = 0;
    virtual void closeSubtestChoice() = 0;

    // Both instruction and test screens readied for a new administration.
    virtual void resetSubtestScreens() = 0;
    // Both subtests start at their first item, and neither has been given yet.
    virtual void prepareSubtestScreens() = 0;
    // Shows the instruction screen of the subtest chosen first.
    virtual void startSubtest(Participant::Subtest first) = 0;
    // The instruction and test screens offer to continue an interrupted administration.
    virtual void prepareToContinue() = 0;
    // Shows the instruction screen of subtest, its test screen told whether the other one was given.
    virtual void continueSubtest(Participant::Subtest subtest, bool otherSubtestDone) = 0;
};
