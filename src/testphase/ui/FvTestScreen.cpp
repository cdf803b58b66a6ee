/*
 * Adds the one-recording item controls of the phoneme-exchange subtest to the shared TestScreen.
 * The layout tells the base which administration fields, texts and rectangles to use, and the
 * overrides put the play button and its caption into the state that suits the stage. A click or
 * the item key leads through playItem() to playItemRecording(), which marks the item as playing
 * when the file could be played.
 */
#include "testphase/ui/FvTestScreen.h"

#include "shell/Paths.h"
#include "shell/ui/ClickLabel.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ProgramServices.h"
#include "shell/ui/ScreenParts.h"
#include "testphase/SubtestTexts.h"

using namespace ScreenParts;

namespace
{
TestScreenLayout fvLayout()
{
    TestScreenLayout layout;
    layout.name = QStringLiteral("fvTest");
    layout.title = QStringLiteral("Foneemverwisseling");
    layout.audioSub = Folders::AudioFV;
    layout.subtest = Participant::Subtest::FV;
    layout.itemCount = SubtestTexts::Fv::ItemCount;
    // These are pointers to members: they name fields of an administration without holding one, so
    // the layout itself is tied to no particular administration.
    layout.itemNr = &Participant::Administration::fvNextItem;
    layout.lastItem = &Participant::Administration::fvLastItem;
    layout.scores = &Participant::Administration::fvItemScores;
    layout.lastItemText = &SubtestTexts::Fv::lastItemText;
    layout.stopButton = {300, 197, 191, 108};
    layout.correctButtonRect = {292, 320, 40, 40};
    layout.correctCaption = {338, 327, 86, 28};
    layout.wrongButtonRect = {419, 320, 40, 40};
    layout.wrongCaption = {465, 327, 74, 28};
    layout.timeCaption = {489, 326, 209, 40};
    layout.interruptButton = {290, 428, 209, 130};
    // The other differences stay off: the instruction screen readies the
    // interrupt button before it shows the phase again, and a scored item
    // stays stopped until the next one plays.
    return layout;
}
} // namespace

FvTestScreen::FvTestScreen(Participant::AdministrationSession &session) : TestScreen(fvLayout(), session)
{
    m_itemButton = phaseButton(QStringLiteral("itemButton"), {275, 134, 40, 40}, [this] { playItem(); });
    m_itemCaption = phaseCaption(QStringLiteral("itemCaption"), SubtestTexts::Fv::itemCaption(1),
                                 {351, 139, 240, 27}, [this] { playItem(); });
    loadPictures({m_itemButton});
}

void FvTestScreen::setCaptions()
{
    m_itemCaption->setText(SubtestTexts::Fv::itemCaption(itemNr()));
}

void FvTestScreen::readyPlayControls()
{
    setUsable(m_itemButton, true, true);
    setUsable(m_itemCaption, true, true);
    showLook(m_itemButton, ButtonLook::Speaker);
}

void FvTestScreen::playItem()
{
    programServices().playClickSound();
    // When the recording cannot be played, the interrupt button is left as it was, and the leader
    // can try again.
    if (playItemRecording(itemNr()))
        m_interruptButton->setEnabled(false); // an interrupt only between items
}

bool FvTestScreen::playItemRecording(int n)
{
    if (!playItemFile(m_audioFolder + SubtestTexts::Fv::itemFile(n)))
        return false;
    // Reached when the file could be played; a failed start must not change the state, or the item
    // would count as playing.
    m_itemState = ItemState::Playing;
    m_stoppedOnce = false;
    return true;
}

void FvTestScreen::playByKey()
{
    // The key follows the button: while showPlaying() has it disabled, a key press starts nothing.
    if (m_itemButton->isEnabled())
        playItem();
}

void FvTestScreen::showPlaying()
{
    m_itemButton->setEnabled(false);
    m_itemCaption->setEnabled(false);
    showLook(m_itemButton, ButtonLook::SpeakerPlaying);
}

void FvTestScreen::showStopwatchRunning()
{
    showLook(m_itemButton, ButtonLook::Speaker);
}

void FvTestScreen::offerNextItem()
{
    // The caption is refreshed before the controls are enabled, so the item on offer is the one
    // itemNr() now gives.
    setCaptions();
    m_itemButton->setEnabled(true);
    m_itemCaption->setEnabled(true);
}

void FvTestScreen::hidePlayControls()
{
    setUsable(m_itemButton, false, false);
    m_itemCaption->hide();
}

void FvTestScreen::readyToPlay()
{
    m_itemButton->setEnabled(true);
    m_keyHandler = &FvTestScreen::itemKey;
}
