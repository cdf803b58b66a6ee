#include "app/AfterFvPrompt.h"

#include "testphase/ui/FvInstructionScreen.h"
#include "testphase/ui/FvTestScreen.h"
#include "testphase/ui/FwInstructionScreen.h"
#include "testphase/ui/FwTestScreen.h"
#include "app/CompletionScreen.h"
#include "app/MainMenuScreen.h"
#include "app/ScreenRegistry.h"
#include "participant/AdministrationState.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "shell/MediaPlayer.h"
#include "shell/ui/ImageButton.h"

using Participant::Subtest;

AfterFvPrompt::AfterFvPrompt()
    : FollowOnPrompt(QStringLiteral("afterFvPrompt"), QStringLiteral("FONEEMWEGLATING"), 274, 456)
{
}

void AfterFvPrompt::acceptFollowOn()
{
    ScreenRegistry &f = screens();
    Participant::Administration &admin = f.entry->admin();
    admin.state = Participant::stateAfterFollowOn(Subtest::FV, true);
    f.mainMenu->playClickSound();
    f.fwTest->setItemCount(15);
    admin.fwNextItem = 1;
    f.fwTest->setOtherSubtestDone(true);
    if (MediaPlayer *clickPlayer = f.mainMenu->player())
        clickPlayer->close();
    // The prompt stays underneath for the whole second subtest; its showing
    // ends with the screens above it.
    setModalResult(ModalResult::Cancel);
    f.fvInstruction->hideScreen();
    f.fvInstruction->closeScreen();
    f.fvTest->hideScreen();
    f.fvTest->closeScreen();
    f.fwInstruction->showModal([this](ModalResult) {
        hideScreen();
        closeScreen();
        screens().fwTest->readyToPlay();
        screens().fwInstruction->enableFirstStep();
    });
}

void AfterFvPrompt::declineFollowOn()
{
    ScreenRegistry &f = screens();
    f.mainMenu->playClickSound();
    // The test phase saved this state just before asking.
    f.entry->admin().state = Participant::stateAfterFollowOn(Subtest::FV, false);
    if (MediaPlayer *clickPlayer = f.mainMenu->player())
        clickPlayer->close();
    f.fvInstruction->hideScreen();
    f.fvInstruction->closeScreen();
    f.fvTest->hideScreen();
    f.completion->resetCompletion();
    f.fvTest->closeScreen();
    f.completion->hideScreen();
    f.completion->showModal();
}
