/*
 * Supplies the texts, positions and switches of the FW instruction and opens its test phase; the
 * base class does the rest.
 */
#include "administration/ui/TFWin.h"

#include "administration/PhaseTexts.h"
#include "administration/ui/TFWtfase.h"
#include "shell/Paths.h"
#include "shell/ui/Forms.h"

namespace
{
InstructionLayout fwLayout()
{
    InstructionLayout layout;
    layout.name = QStringLiteral("FWin");
    layout.title = QStringLiteral("Foneemweglating");
    layout.audioSub = Folders::AudioFW;
    layout.prefix = QStringLiteral("FWn");
    layout.captions = Afname::Intro::fwCaptions();
    layout.firstSpeaker = {280, 123};
    layout.firstCaption = {336, 128};
    // A new administration has to hear the instruction again before it counts as heard. No
    // preparation is needed on continuing, because the FW phase readies its own interrupt button
    // when it is interrupted.
    layout.initClearsInstructionHeard = true;
    layout.continuePreparesPhase = false;
    layout.interruptEndsFreshStart = true;
    return layout;
}
} // namespace

TFWin::TFWin() : InstructionScreen(fwLayout()) {}

void TFWin::showTestPhase()
{
    forms().FWtfase->ShowModal();
}
