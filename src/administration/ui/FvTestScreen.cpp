/*
 * Fits the shared test phase to a subtest in which each item is a single recording, played by one
 * button and its caption. The layout gives the base class its positions, texts and result fields,
 * and the methods below switch the play controls as an item moves from ready to playing, timed and
 * scored. Playing sets itemState to 1 and clears stoppedOnce, the state shared with the base
 * class.
 */
#include "administration/ui/FvTestScreen.h"

#include "administration/SubtestTexts.h"
#include "shell/Paths.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ProgramFlow.h"
#include "shell/ui/ScreenParts.h"

using namespace ScreenParts;

namespace
{
TestScreenLayout fvLayout()
{
    TestScreenLayout layout;
    layout.name = QStringLiteral("FVtfase");
    layout.title = QStringLiteral("Foneemverwisseling");
    layout.audioSub = Folders::AudioFV;
    layout.subtest = Participant::Subtest::FV;
    layout.itemCount = SubtestTexts::Fv::ItemCount;
    // These are pointers to members, so the layout names the FV fields without holding on to any
    // one administration.
    layout.itemNr = &Participant::Administration::fvNextItem;
    layout.lastItem = &Participant::Administration::fvLastItem;
    layout.scores = &Participant::Administration::fvItemScores;
    layout.lastItemText = &SubtestTexts::Fv::lastItemText;
    layout.stopButton = {300, 197, 191, 108};
    layout.correctButtonRect = {292, 320, 40, 40};
    layout.correctCaption = {338, 327, 86, 28};
    layout.correctCaptionName = QStringLiteral("Label2");
    layout.wrongButtonRect = {419, 320, 40, 40};
    layout.wrongCaption = {465, 327, 74, 28};
    layout.timeCaption = {489, 326, 209, 40};
    layout.timeCaptionName = QStringLiteral("Label4");
    layout.interruptButton = {290, 428, 209, 130};
    // The other differences stay off: the instruction screen readies the
    // interrupt button before it shows the phase again, and a scored item
    // stays stopped until the next one plays.
    layout.finishClosesEntryScreen = true;
    return layout;
}
} // namespace

// The button and its caption share one handler, so a click on either plays the item. The caption
// starts with item 1, and setCaptions later puts in the current number.
FvTestScreen::FvTestScreen() : TestScreen(fvLayout())
{
    itemButton = phaseButton(QStringLiteral("ButtonItem"), {275, 134, 40, 40}, [this] { playItem(); });
    Label1 = phaseCaption(QStringLiteral("Label1"), SubtestTexts::Fv::itemCaption(1), {351, 139, 240, 27},
                          [this] { playItem(); });
    Label2 = correctCaption();
    Label3 = wrongCaption();
    Label4 = timeCaption();
    loadPictures({itemButton});
    stimuli = SubtestTexts::Fv::stimuli();
}

void FvTestScreen::onShow()
{
    TestScreen::onShow();
    stimuli = SubtestTexts::Fv::stimuli();
}

void FvTestScreen::setCaptions()
{
    Label1->setText(SubtestTexts::Fv::itemCaption(itemNr()));
}

void FvTestScreen::readyPlayControls()
{
    setUsable(itemButton, true, true);
    setUsable(Label1, true, true);
    showPicture(itemButton, QStringLiteral("BtnSpkOff.gif"));
}

void FvTestScreen::playItem()
{
    programFlow().playClickSound();
    playItemRecording(itemNr());
    // This comes after the recording has started: if starting it throws, the interrupt button
    // keeps its state.
    interruptButton->setEnabled(false); // an interrupt only between items
}

void FvTestScreen::playItemRecording(int n)
{
    // The state changes only once playFile has returned, so a recording that fails to start is not
    // taken for one that is playing. Clearing stoppedOnce keeps a stop seen for an earlier
    // recording from counting towards this one.
    playFile(audioFolder + SubtestTexts::Fv::itemFile(n));
    itemState = 1;
    stoppedOnce = false;
}

void FvTestScreen::playByKey()
{
    // The button's enabled state is the lock for the key too: after showPlaying has disabled it, a
    // key press cannot start the recording again.
    if (itemButton->isEnabled())
        playItem();
}

void FvTestScreen::showPlaying()
{
    itemButton->setEnabled(false);
    Label1->setEnabled(false);
    showPicture(itemButton, QStringLiteral("BtnSpkOn.gif"));
}

void FvTestScreen::showStopwatchRunning()
{
    showPicture(itemButton, QStringLiteral("BtnSpkOff.gif"));
}

void FvTestScreen::offerNextItem()
{
    // The caption is built from itemNr(), so the item number must have moved on before this call.
    setCaptions();
    itemButton->setEnabled(true);
    Label1->setEnabled(true);
}

void FvTestScreen::hidePlayControls()
{
    // Hiding alone would not be enough, since playByKey tests whether the button is enabled, not
    // whether it is visible.
    setUsable(itemButton, false, false);
    Label1->hide();
}

void FvTestScreen::readyToPlay()
{
    itemButton->setEnabled(true);
    keyHandler = &TestScreen::itemKey;
}
