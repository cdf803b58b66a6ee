#include "testphase/ui/FvInstructionScreen.h"

#include "shell/Paths.h"
#include "shell/ui/ImageButton.h"
#include "testphase/SubtestTexts.h"

namespace
{
InstructionLayout fvLayout()
{
    InstructionLayout layout;
    layout.name = QStringLiteral("fvInstruction");
    layout.title = QStringLiteral("Foneemverwisseling");
    layout.audioSub = Folders::AudioFV;
    layout.prefix = QStringLiteral("FVn");
    layout.captions = SubtestTexts::Intro::fvCaptions();
    layout.firstSpeaker = {264, 128};
    layout.firstCaption = {320, 133};
    // The phoneme-exchange screen remembers a heard instruction across
    // administrations and only its test phase's interrupt ends a fresh start.
    layout.initClearsInstructionHeard = false;
    layout.interruptEndsFreshStart = false;
    return layout;
}
} // namespace

FvInstructionScreen::FvInstructionScreen() : InstructionScreen(fvLayout()) {}
