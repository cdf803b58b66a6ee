/*
 * Adapts the shared test phase to items that consist of one recording. ItemClick() plays the item
 * and sets ItemState to 1; from there the base class's poll and handlers lead through stopwatch,
 * stop and score. The overrides are called back at those moments and adjust the play button and
 * its caption.
 */
#include "administration/ui/TFVtfase.h"

#include "administration/PhaseTexts.h"
#include "administration/ui/ScreenParts.h"
#include "administration/ui/TFVin.h"
#include "shell/Paths.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/TFVaft.h"
#include "shell/ui/TKSPMAINForm.h"

using namespace ScreenParts;

namespace
{
PhaseLayout fvLayout()
{
    PhaseLayout layout;
    layout.name = QStringLiteral("FVtfase");
    layout.title = QStringLiteral("Foneemverwisseling");
    layout.audioSub = Folders::AudioFV;
    layout.subtest = Participant::Subtest::FV;
    layout.itemCount = Afname::Fv::ItemCount;
    layout.itemNr = &Participant::Administration::ItemNrFV;
    layout.lastItem = &Participant::Administration::ELaatsteFV;
    layout.scores = &Participant::Administration::SGRscoreFV;
    layout.lastItemText = &Afname::Fv::lastItemText;
    layout.stopButton = {300, 197, 191, 108};
    layout.goedButton = {292, 320, 40, 40};
    layout.goedCaption = {338, 327, 86, 28};
    layout.goedCaptionName = QStringLiteral("Label2");
    layout.foutButton = {419, 320, 40, 40};
    layout.foutCaption = {465, 327, 74, 28};
    layout.timeCaption = {489, 326, 209, 40};
    layout.timeCaptionName = QStringLiteral("Label4");
    layout.interruptButton = {290, 428, 209, 130};
    // The other differences stay off: the instruction screen readies the
    // interrupt button before it shows the phase again, and a scored item
    // stays stopped until the next one plays.
    layout.finishClosesEntryScreen = true;
    // The form is looked up when the function is called, not while the layout is built, so it need
    // not exist yet at construction.
    layout.showFollowOn = [] { forms().FVaft->ShowModal(); };
    return layout;
}
} // namespace

TFVtfase::TFVtfase() : TestPhase(fvLayout())
{
    ButtonItem = phaseButton(QStringLiteral("ButtonItem"), {275, 134, 40, 40}, [this] { ItemClick(); });
    Label1 = phaseCaption(QStringLiteral("Label1"), Afname::Fv::itemCaption(1), {351, 139, 240, 27},
                          [this] { ItemClick(); });
    // The base constructor has already built these widgets; the labels here are further names for
    // them.
    Label2 = goedCaption();
    Label3 = foutCaption();
    Label4 = timeCaption();
    Chrono1 = chrono();
    loadPictures({ButtonItem});
    Stimuli = Afname::Fv::stimuli();
}

void TFVtfase::FormShow()
{
    TestPhase::FormShow();
    Stimuli = Afname::Fv::stimuli();
}

// InitFase() calls this before it checks for the end of the list, so the number can be ItemCount +
// 1. offerFinishOnly() then hides the label.
void TFVtfase::setCaptions()
{
    Label1->setText(Afname::Fv::itemCaption(ItemNr()));
}

void TFVtfase::readyPlayControls()
{
    setUsable(ButtonItem, true, true);
    setUsable(Label1, true, true);
    showPicture(ButtonItem, QStringLiteral("BtnSpkOff.gif"));
}

// The interrupt is locked only after playing has begun, so an exception from the recording leaves
// it available. Scoring the item unlocks it.
void TFVtfase::ItemClick()
{
    forms().KSPMAINForm->PlayClickSound();
    ZegTekst(ItemNr());
    ButtonOT->setEnabled(false); // an interrupt only between items
}

// The state changes only once playFile() has returned, so a failed start never leads to a running
// stopwatch. Clearing StopOnce lets the next stop raise the item number once.
void TFVtfase::ZegTekst(int n)
{
    playFile(AudioFolder + Afname::Fv::itemFile(n));
    ItemState = 1;
    StopOnce = false;
}

void TFVtfase::playByKey()
{
    if (ButtonItem->isEnabled())
        ItemClick();
}

// Runs at every poll while ItemState is 1, so it must stand being repeated.
void TFVtfase::showPlaying()
{
    ButtonItem->setEnabled(false);
    Label1->setEnabled(false);
    showPicture(ButtonItem, QStringLiteral("BtnSpkOn.gif"));
}

void TFVtfase::showStopwatchRunning()
{
    showPicture(ButtonItem, QStringLiteral("BtnSpkOff.gif"));
}

// The stop has already raised the item number: after item 3 is stopped it is 4, the score goes
// into row 2, and the caption set here names item 4.
void TFVtfase::offerNextItem()
{
    setCaptions();
    ButtonItem->setEnabled(true);
    Label1->setEnabled(true);
}

void TFVtfase::hidePlayControls()
{
    setUsable(ButtonItem, false, false);
    Label1->hide();
}

InstructionScreen *TFVtfase::instructionScreen() const
{
    return forms().FVin;
}

void TFVtfase::FVvoltooien()
{
    finish();
}
