/*
 * Supplies the texts, positions and switches of the FV instruction and the hooks that lead to its
 * test phase. The base class does the playing and the button handling; prepareTestPhase() has to
 * run before showTestPhase().
 */
#include "administration/ui/TFVin.h"

#include "administration/PhaseTexts.h"
#include "administration/ui/TFVtfase.h"
#include "shell/Paths.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"

namespace
{
InstructionLayout fvLayout()
{
    InstructionLayout layout;
    layout.name = QStringLiteral("FVin");
    layout.title = QStringLiteral("Foneemverwisseling");
    layout.audioSub = Folders::AudioFV;
    layout.prefix = QStringLiteral("FVn");
    layout.captions = Afname::Intro::fvCaptions();
    layout.firstSpeaker = {264, 128};
    layout.firstCaption = {320, 133};
    // The phoneme-exchange screen remembers a heard instruction across
    // administrations and only its test phase's interrupt ends a fresh start.
    layout.initClearsInstructionHeard = false;
    layout.continuePreparesPhase = true;
    layout.interruptEndsFreshStart = false;
    return layout;
}
} // namespace

TFVin::TFVin() : InstructionScreen(fvLayout()) {}

void TFVin::showTestPhase()
{
    forms().FVtfase->ShowModal();
}

// The phase's own interrupt leaves this button showing BtnOTon.gif. InitFase() enables the button
// on the next showing but loads no picture for it, so the ready picture has to come from here.
void TFVin::prepareTestPhase()
{
    forms().FVtfase->ButtonOT->loadPicture(QStringLiteral("BtnOToff.gif"));
    forms().FVtfase->ButtonOT->setEnabled(true);
}
