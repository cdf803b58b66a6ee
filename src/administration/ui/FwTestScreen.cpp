/*
 * Fits the shared test phase to a subtest whose entries are played in two parts, b only after a.
 * playPartA sets partAPlayed, and playerStopped, finding it set, unlocks part b. Only part b sets
 * itemState to 1, so the end of part a does not lead to the stopwatch. showPlaying then clears
 * partAPlayed, and offerNextItem returns the controls to part a of the next entry.
 */
#include "administration/ui/FwTestScreen.h"

#include "administration/SubtestTexts.h"
#include "shell/MediaPlayer.h"
#include "shell/Paths.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ProgramFlow.h"
#include "shell/ui/ScreenParts.h"

using namespace ScreenParts;

namespace
{
TestScreenLayout fwLayout()
{
    TestScreenLayout layout;
    layout.name = QStringLiteral("FWtfase");
    layout.title = QStringLiteral("Foneemweglating");
    layout.audioSub = Folders::AudioFW;
    layout.subtest = Participant::Subtest::FW;
    layout.itemCount = SubtestTexts::Fw::EntryCount;
    // As pointers to members these select the FW fields of whichever administration the base class
    // works on.
    layout.itemNr = &Participant::Administration::fwNextItem;
    layout.lastItem = &Participant::Administration::fwLastItem;
    layout.scores = &Participant::Administration::fwItemScores;
    layout.lastItemText = &SubtestTexts::Fw::lastItemText;
    layout.stopButton = {300, 212, 191, 108};
    layout.correctButtonRect = {269, 330, 40, 40};
    layout.correctCaption = {315, 334, 86, 28};
    layout.correctCaptionName = QStringLiteral("Label4");
    layout.wrongButtonRect = {418, 330, 40, 40};
    layout.wrongCaption = {464, 334, 74, 28};
    layout.timeCaption = {492, 330, 209, 40};
    layout.timeCaptionName = QStringLiteral("Label5");
    layout.interruptButton = {290, 429, 209, 130};
    // The phase readies its own interrupt button, and the instruction
    // screen's, as it leaves; the finish leaves the entry screen open.
    layout.stopDisablesInterrupt = true;
    layout.scoringMarksScored = true;
    // The scoring keys click on the main menu's player, the buttons on the entry screen's.
    layout.scoringKeysClickOnMainMenu = true;
    layout.interruptReadiesIntroOT = true;
    layout.interruptReadiesOwnOT = true;
    return layout;
}
} // namespace

FwTestScreen::FwTestScreen() : TestScreen(fwLayout())
{
    partAButton = phaseButton(QStringLiteral("BtnA"), {269, 116, 40, 40}, [this] { playPartA(); });
    Label1 = phaseCaption(QStringLiteral("Label1"), SubtestTexts::Fw::partCaption(1, 'a'),
                          {331, 121, 250, 28}, [this] { playPartA(); });
    partBButton = phaseButton(QStringLiteral("BtnB"), {269, 158, 40, 40}, [this] { playPartB(); });
    Label2 = phaseCaption(QStringLiteral("Label2"), SubtestTexts::Fw::partCaption(1, 'b'),
                          {331, 162, 250, 28}, [this] { playPartB(); });
    Label3 = wrongCaption();
    Label4 = correctCaption();
    Label5 = timeCaption();
    // Part b starts locked, because it may be played only after part a of the same entry.
    partBButton->setEnabled(false);
    Label2->setEnabled(false);
    loadPictures({partAButton, partBButton});
    descriptions = SubtestTexts::Fw::descriptions();
}

void FwTestScreen::onShow()
{
    TestScreen::onShow();
    descriptions = SubtestTexts::Fw::descriptions();
}

void FwTestScreen::setCaptions()
{
    Label1->setText(SubtestTexts::Fw::partCaption(itemNr(), 'a'));
    Label2->setText(SubtestTexts::Fw::partCaption(itemNr(), 'b'));
}

void FwTestScreen::clearItem()
{
    // Without this, a part a played earlier would make playerStopped unlock part b of an entry
    // whose part a has not been heard.
    partAPlayed = false;
}

void FwTestScreen::readyPlayControls()
{
    setUsable(partAButton, true, true);
    setUsable(Label1, true, true);
    showPicture(partAButton, QStringLiteral("BtnSpkOff.gif"));
    // Part b stays visible but disabled, so the leader sees both parts while only part a can be
    // played.
    setUsable(partBButton, false, true);
    setUsable(Label2, false, true);
    showPicture(partBButton, QStringLiteral("BtnSpkOff.gif"));
}

void FwTestScreen::playPartA()
{
    // The picture and caption change before the sound starts, so the catch block has to put them
    // back. The button itself is disabled only after a successful start and needs no restoring
    // there.
    showPicture(partAButton, QStringLiteral("BtnSpkOn.gif"));
    Label1->setEnabled(false);
    try {
        programFlow().playClickSound();
        playPart(itemNr(), 'a');
    } catch (...) {
        // Part a was not heard: it stays to be played.
        Label1->setEnabled(true);
        showPicture(partAButton, QStringLiteral("BtnSpkOff.gif"));
        throw;
    }
    // Everything that could start another sound or interrupt the entry is locked while part a
    // plays; playerStopped unlocks part b afterwards.
    for (QWidget *w : {static_cast<QWidget *>(partAButton), static_cast<QWidget *>(partBButton),
                       static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2),
                       static_cast<QWidget *>(interruptButton)})
        w->setEnabled(false);
    stoppedOnce = false;
    // Set only after playPart has returned, so a failed start does not cause part b to be offered.
    partAPlayed = true;
}

// Needs no catch block: the controls are disabled only after the start has succeeded, so if it
// throws, part b can simply be played again.
void FwTestScreen::playPartB()
{
    programFlow().playClickSound();
    playPart(itemNr(), 'b');
    for (QWidget *w : {static_cast<QWidget *>(interruptButton), static_cast<QWidget *>(partAButton),
                       static_cast<QWidget *>(partBButton), static_cast<QWidget *>(Label1),
                       static_cast<QWidget *>(Label2)})
        w->setEnabled(false);
}

void FwTestScreen::playPart(int n, char part)
{
    playFile(audioFolder + SubtestTexts::Fw::partFile(n, part));
    // Part a leaves itemState alone, because the answer is timed from the end of part b.
    if (part == 'b')
        itemState = 1;
}

// One key serves both parts: it plays part a if that is enabled, otherwise part b. While either
// part plays, both buttons are disabled and the key does nothing.
void FwTestScreen::playByKey()
{
    if (partAButton->isEnabled())
        playPartA();
    else if (partBButton->isEnabled())
        playPartB();
}

void FwTestScreen::playerStopped()
{
    showPicture(partAButton, QStringLiteral("BtnSpkOff.gif"));
    // Part b is offered at the first poll after part a, without the two-poll wait.
    if (partAPlayed) {
        // Runs again at later polls while partAPlayed is set; repeating these assignments changes
        // nothing.
        partBButton->setEnabled(true);
        Label2->setEnabled(true);
        keyHandler = &FwTestScreen::itemKey;
    }
}

void FwTestScreen::showPlaying()
{
    partBButton->setEnabled(false);
    Label2->setEnabled(false);
    showPicture(partBButton, QStringLiteral("BtnSpkOn.gif"));
    // With the flag cleared, the stop at the end of part b no longer makes playerStopped unlock
    // part b for a second hearing.
    partAPlayed = false;
}

void FwTestScreen::showStopwatchRunning()
{
    // Part b has ended by the time the stopwatch runs, so closing the player cuts no sound short.
    player()->close();
    showPicture(partBButton, QStringLiteral("BtnSpkOff.gif"));
    partBButton->setEnabled(false);
    Label2->setEnabled(false);
}

void FwTestScreen::offerNextItem()
{
    // The captions follow itemNr(), which must already be the next entry. Part b is locked again
    // until that entry's part a has been played.
    setCaptions();
    partAButton->setEnabled(true);
    Label1->setEnabled(true);
    partBButton->setEnabled(false);
    Label2->setEnabled(false);
}

void FwTestScreen::hidePlayControls()
{
    // Both buttons are disabled as well as hidden, since playByKey looks only at the enabled state
    // and would otherwise still play a part.
    setUsable(partAButton, false, false);
    Label1->hide();
    setUsable(partBButton, false, false);
    Label2->hide();
}

void FwTestScreen::readyToPlay()
{
    // Only part a is enabled here; part b keeps waiting for playerStopped.
    partAButton->setEnabled(true);
}
