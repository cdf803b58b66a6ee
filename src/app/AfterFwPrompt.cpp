#include "app/AfterFwPrompt.h"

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

AfterFwPrompt::AfterFwPrompt()
    : FollowOnPrompt(QStringLiteral("afterFwPrompt"), QStringLiteral("FONEEMVERWISSELING"), 271, 452)
{
}

void AfterFwPrompt::acceptFollowOn()
{
    ScreenRegistry &f = screens();
    Participant::Administration &admin = f.entry->admin();
    f.mainMenu->playClickSound();
    admin.state = Participant::stateAfterFollowOn(Subtest::FW, true);
    f.fvTest->setItemCount(12);
    admin.fvNextItem = 1;
    f.fvTest->setOtherSubtestDone(true);
    if (MediaPlayer *clickPlayer = f.mainMenu->player())
        clickPlayer->close();
    setModalResult(ModalResult::Cancel);
    f.fwInstruction->setModalResult(ModalResult::Cancel);
    f.fwInstruction->hideScreen();
    f.fwInstruction->closeScreen();
    f.fwTest->hideScreen();
    f.fwTest->closeScreen();
    f.fvInstruction->showModal([this](ModalResult) {
        hideScreen();
        closeScreen();
        screens().fvTest->readyToPlay();
        screens().fvInstruction->enableFirstStep();
    });
}

void AfterFwPrompt::declineFollowOn()
{
    ScreenRegistry &f = screens();
    f.mainMenu->playClickSound();
    f.entry->admin().state = Participant::stateAfterFollowOn(Subtest::FW, false);
    // Saved again with the final code; the completion screen follows once the
    // overlay has gone, as it did when the overlay was a nested modal showing.
    f.entry->saveAdministration([] {
        ScreenRegistry &f = screens();
        if (MediaPlayer *clickPlayer = f.mainMenu->player())
            clickPlayer->close();
        f.fwInstruction->hideScreen();
        f.fwInstruction->closeScreen();
        f.fwTest->hideScreen();
        f.completion->resetCompletion();
        f.fwTest->closeScreen();
        f.completion->hideScreen();
        f.completion->showModal();
    });
}
