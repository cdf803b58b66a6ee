/*
 * Adapts the shared test phase to items played in two parts, a and then b. Playing part a sets
 * PartAPlayed, which makes the base class's poll offer part b once the player has stopped; playing
 * part b sets ItemState to 1, which leads to the stopwatch. Both parts use the same player and the
 * same item number, and only the stop moves that number on.
 */
#include "administration/ui/TFWtfase.h"

#include "administration/PhaseTexts.h"
#include "administration/ui/ScreenParts.h"
#include "administration/ui/TFWin.h"
#include "shell/MediaPlayer.h"
#include "shell/Paths.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/TFWaft.h"
#include "shell/ui/TKSPMAINForm.h"

using namespace ScreenParts;

namespace
{
PhaseLayout fwLayout()
{
    PhaseLayout layout;
    layout.name = QStringLiteral("FWtfase");
    layout.title = QStringLiteral("Foneemweglating");
    layout.audioSub = Folders::AudioFW;
    layout.subtest = Participant::Subtest::FW;
    layout.itemCount = Afname::Fw::EntryCount;
    layout.itemNr = &Participant::Administration::ItemNrFW;
    layout.lastItem = &Participant::Administration::ElaatsteFW;
    layout.scores = &Participant::Administration::SGRscoreFW;
    layout.lastItemText = &Afname::Fw::lastItemText;
    layout.stopButton = {300, 212, 191, 108};
    layout.goedButton = {269, 330, 40, 40};
    layout.goedCaption = {315, 334, 86, 28};
    layout.goedCaptionName = QStringLiteral("Label4");
    layout.foutButton = {418, 330, 40, 40};
    layout.foutCaption = {464, 334, 74, 28};
    layout.timeCaption = {492, 330, 209, 40};
    layout.timeCaptionName = QStringLiteral("Label5");
    layout.interruptButton = {290, 429, 209, 130};
    // The phase readies its own interrupt button, and the instruction
    // screen's, as it leaves; the finish leaves the entry screen open.
    layout.stopDisablesInterrupt = true;
    // Scoring then sets ItemState to 4, for which the poll has no case. Part a sets no state of
    // its own, so a 3 would otherwise stay in force until part b plays.
    layout.scoringMarksScored = true;
    // The scoring keys click on the main menu's player, the buttons on the entry screen's.
    layout.scoringKeysClickOnMainMenu = true;
    layout.interruptReadiesIntroOT = true;
    layout.interruptReadiesOwnOT = true;
    layout.showFollowOn = [] { forms().FWaft->ShowModal(); };
    return layout;
}
} // namespace

TFWtfase::TFWtfase() : TestPhase(fwLayout())
{
    BtnA = phaseButton(QStringLiteral("BtnA"), {269, 116, 40, 40}, [this] { BtnAClick(); });
    Label1 = phaseCaption(QStringLiteral("Label1"), Afname::Fw::partCaption(1, 'a'), {331, 121, 250, 28},
                          [this] { BtnAClick(); });
    BtnB = phaseButton(QStringLiteral("BtnB"), {269, 158, 40, 40}, [this] { BtnBClick(); });
    Label2 = phaseCaption(QStringLiteral("Label2"), Afname::Fw::partCaption(1, 'b'), {331, 162, 250, 28},
                          [this] { BtnBClick(); });
    Label3 = foutCaption();
    Label4 = goedCaption();
    Label5 = timeCaption();
    Chrono2 = chrono();
    // Part b stays locked until part a has been played.
    BtnB->setEnabled(false);
    Label2->setEnabled(false);
    loadPictures({BtnA, BtnB});
    Descriptions = Afname::Fw::descriptions();
}

void TFWtfase::FormShow()
{
    TestPhase::FormShow();
    Descriptions = Afname::Fw::descriptions();
}

void TFWtfase::setCaptions()
{
    Label1->setText(Afname::Fw::partCaption(ItemNr(), 'a'));
    Label2->setText(Afname::Fw::partCaption(ItemNr(), 'b'));
}

// A mark left by an item that was broken off would offer part b of the next item before its part
// a.
void TFWtfase::clearItem()
{
    PartAPlayed = false;
}

void TFWtfase::readyPlayControls()
{
    setUsable(BtnA, true, true);
    setUsable(Label1, true, true);
    showPicture(BtnA, QStringLiteral("BtnSpkOff.gif"));
    setUsable(BtnB, false, true);
    setUsable(Label2, false, true);
    showPicture(BtnB, QStringLiteral("BtnSpkOff.gif"));
}

// PartAPlayed is set last, so part b is offered only if part a could be started. The interrupt
// stays locked from here until the item is scored or has to be timed again.
void TFWtfase::BtnAClick()
{
    showPicture(BtnA, QStringLiteral("BtnSpkOn.gif"));
    Label1->setEnabled(false);
    // BtnA is still enabled at this point, so on failure only its picture and the label need to be
    // put back.
    try {
        forms().KSPMAINForm->PlayClickSound();
        ZegDeel(ItemNr(), 'a');
    } catch (...) {
        // Part a was not heard: it stays to be played.
        Label1->setEnabled(true);
        showPicture(BtnA, QStringLiteral("BtnSpkOff.gif"));
        throw;
    }
    // The casts give the list a single element type, which the loop needs because buttons and
    // labels are different classes.
    for (QWidget *w :
         {static_cast<QWidget *>(BtnA), static_cast<QWidget *>(BtnB), static_cast<QWidget *>(Label1),
          static_cast<QWidget *>(Label2), static_cast<QWidget *>(ButtonOT)})
        w->setEnabled(false);
    StopOnce = false;
    PartAPlayed = true;
}

// The controls are locked only after the recording has started; if that throws, part b can still
// be clicked.
void TFWtfase::BtnBClick()
{
    forms().KSPMAINForm->PlayClickSound();
    ZegDeel(ItemNr(), 'b');
    for (QWidget *w :
         {static_cast<QWidget *>(ButtonOT), static_cast<QWidget *>(BtnA), static_cast<QWidget *>(BtnB),
          static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2)})
        w->setEnabled(false);
}

// Only part b moves ItemState to 1, and only after playFile() has returned. The end of part a
// therefore never starts the stopwatch.
void TFWtfase::ZegDeel(int n, char part)
{
    playFile(AudioFolder + Afname::Fw::partFile(n, part));
    if (part == 'b')
        ItemState = 1;
}

// One key serves both parts: BtnA is disabled after part a, so the next press reaches part b.
// While both are disabled the key does nothing.
void TFWtfase::playByKey()
{
    if (BtnA->isEnabled())
        BtnAClick();
    else if (BtnB->isEnabled())
        BtnBClick();
}

// Runs at every poll that finds the player stopped, before the poll looks at ItemState. BtnA stays
// disabled, so part a cannot be replayed within the item.
void TFWtfase::playerStopped()
{
    showPicture(BtnA, QStringLiteral("BtnSpkOff.gif"));
    // Part b is offered at the first poll after part a, without the two-poll wait.
    if (PartAPlayed) {
        BtnB->setEnabled(true);
        Label2->setEnabled(true);
        OnKeyPress = &TFWtfase::ItemKeyPress;
    }
}

// If part b has already ended at this poll, playerStopped() has just enabled BtnB again; this
// locks it in the same poll, and clearing the mark keeps later polls from offering it.
void TFWtfase::showPlaying()
{
    BtnB->setEnabled(false);
    Label2->setEnabled(false);
    showPicture(BtnB, QStringLiteral("BtnSpkOn.gif"));
    PartAPlayed = false;
}

// Repeats at every poll while the stopwatch runs. PartAPlayed is already false by then, so part b
// is not offered again.
void TFWtfase::showStopwatchRunning()
{
    player()->close();
    showPicture(BtnB, QStringLiteral("BtnSpkOff.gif"));
    BtnB->setEnabled(false);
    Label2->setEnabled(false);
}

// The item number was raised at the stop, so the captions already name the coming entry, which
// again begins with part a only.
void TFWtfase::offerNextItem()
{
    setCaptions();
    BtnA->setEnabled(true);
    Label1->setEnabled(true);
    BtnB->setEnabled(false);
    Label2->setEnabled(false);
}

void TFWtfase::hidePlayControls()
{
    setUsable(BtnA, false, false);
    Label1->hide();
    setUsable(BtnB, false, false);
    Label2->hide();
}

InstructionScreen *TFWtfase::instructionScreen() const
{
    return forms().FWin;
}

// Does what a click on ButtonFinish does, but without the guard around that button's handler, so
// an exception reaches the caller.
void TFWtfase::FWvoltooien()
{
    finish();
}
