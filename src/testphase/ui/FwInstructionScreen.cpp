/*
 * Supplies the phoneme-deletion texts, positions and recording prefix to the shared
 * InstructionScreen, which does the rest.
 */
#include "testphase/ui/FwInstructionScreen.h"

#include "shell/Paths.h"
#include "testphase/SubtestTexts.h"

namespace
{
InstructionLayout fwLayout()
{
    InstructionLayout layout;
    layout.name = QStringLiteral("fwInstruction");
    layout.title = QStringLiteral("Foneemweglating");
    layout.audioSub = Folders::AudioFW;
    layout.prefix = QStringLiteral("FWn");
    layout.captions = SubtestTexts::Intro::fwCaptions();
    layout.firstSpeaker = {280, 123};
    layout.firstCaption = {336, 128};
    // After resetInstruction(), step 5 has to finish again before continuing counts as a heard
    // start.
    layout.initClearsInstructionHeard = true;
    layout.interruptEndsFreshStart = true;
    return layout;
}
} // namespace

FwInstructionScreen::FwInstructionScreen() : InstructionScreen(fwLayout()) {}
