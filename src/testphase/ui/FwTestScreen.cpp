/*
 * Runs an entry of the phoneme-deletion subtest as two recordings in sequence on top of the shared
 * TestScreen. playPartA() sets m_partAPlayed, playerStopped() then opens part b, and playPartB()
 * puts the entry into the playing state. showPlaying() clears the flag again, so the stop at the
 * end of part b does not offer that part a second time. Clicks and the item key use the same two
 * play methods, and both go through playPart().
 */
#include "testphase/ui/FwTestScreen.h"

#include "shell/MediaPlayer.h"
#include "shell/Paths.h"
#include "shell/ui/ClickLabel.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ProgramServices.h"
#include "shell/ui/ScreenParts.h"
#include "testphase/SubtestTexts.h"

using namespace ScreenParts;

namespace
{
TestScreenLayout fwLayout()
{
    TestScreenLayout layout;
    layout.name = QStringLiteral("fwTest");
    layout.title = QStringLiteral("Foneemweglating");
    layout.audioSub = Folders::AudioFW;
    layout.subtest = Participant::Subtest::FW;
    layout.itemCount = SubtestTexts::Fw::EntryCount;
    layout.itemNr = &Participant::Administration::fwNextItem;
    layout.lastItem = &Participant::Administration::fwLastItem;
    layout.scores = &Participant::Administration::fwItemScores;
    layout.lastItemText = &SubtestTexts::Fw::lastItemText;
    layout.stopButton = {300, 212, 191, 108};
    layout.correctButtonRect = {269, 330, 40, 40};
    layout.correctCaption = {315, 334, 86, 28};
    layout.wrongButtonRect = {418, 330, 40, 40};
    layout.wrongCaption = {464, 334, 74, 28};
    layout.timeCaption = {492, 330, 209, 40};
    layout.interruptButton = {290, 429, 209, 130};
    // The phase readies its own interrupt button as it leaves.
    layout.stopDisablesInterrupt = true;
    layout.scoringMarksScored = true;
    // The scoring keys click on the main menu's player, the buttons through scoreClicked().
    layout.scoringKeysClickOnMainMenu = true;
    layout.interruptReadiesOwnButton = true;
    return layout;
}
} // namespace

FwTestScreen::FwTestScreen(Participant::AdministrationSession &session) : TestScreen(fwLayout(), session)
{
    m_partAButton = phaseButton(QStringLiteral("partAButton"), {269, 116, 40, 40}, [this] { playPartA(); });
    m_partACaption = phaseCaption(QStringLiteral("partACaption"), SubtestTexts::Fw::partCaption(1, 'a'),
                                  {331, 121, 250, 28}, [this] { playPartA(); });
    m_partBButton = phaseButton(QStringLiteral("partBButton"), {269, 158, 40, 40}, [this] { playPartB(); });
    m_partBCaption = phaseCaption(QStringLiteral("partBCaption"), SubtestTexts::Fw::partCaption(1, 'b'),
                                  {331, 162, 250, 28}, [this] { playPartB(); });
    // Part b starts shut; playerStopped() opens it after part a.
    m_partBButton->setEnabled(false);
    m_partBCaption->setEnabled(false);
    loadPictures({m_partAButton, m_partBButton});
}

void FwTestScreen::setCaptions()
{
    m_partACaption->setText(SubtestTexts::Fw::partCaption(itemNr(), 'a'));
    m_partBCaption->setText(SubtestTexts::Fw::partCaption(itemNr(), 'b'));
}

void FwTestScreen::clearItem()
{
    // A flag left over from an unfinished entry would let the next stopped poll offer part b
    // before its part a.
    m_partAPlayed = false;
}

void FwTestScreen::readyPlayControls()
{
    setUsable(m_partAButton, true, true);
    setUsable(m_partACaption, true, true);
    showLook(m_partAButton, ButtonLook::Speaker);
    // Visible but disabled: the leader sees both parts, and part b waits until part a has been
    // played.
    setUsable(m_partBButton, false, true);
    setUsable(m_partBCaption, false, true);
    showLook(m_partBButton, ButtonLook::Speaker);
}

void FwTestScreen::playPartA()
{
    showLook(m_partAButton, ButtonLook::SpeakerPlaying);
    m_partACaption->setEnabled(false);
    try {
        programServices().playClickSound();
    } catch (...) {
        // Part a was not played: it stays to be played.
        m_partACaption->setEnabled(true);
        // The button was not yet disabled, so the caption and this picture are all that has to be
        // undone.
        showLook(m_partAButton, ButtonLook::Speaker);
        throw;
    }
    if (!playPart(itemNr(), 'a'))
        return;
    // The casts give the differently typed pointers one common type, which a braced list in a
    // range-based for needs.
    for (QWidget *w : {static_cast<QWidget *>(m_partAButton), static_cast<QWidget *>(m_partBButton),
                       static_cast<QWidget *>(m_partACaption), static_cast<QWidget *>(m_partBCaption),
                       static_cast<QWidget *>(m_interruptButton)})
        w->setEnabled(false);
    m_stoppedOnce = false;
    // Set last, after playPart() succeeded: a part a that failed must not open part b.
    m_partAPlayed = true;
}

void FwTestScreen::playPartB()
{
    programServices().playClickSound();
    if (!playPart(itemNr(), 'b'))
        return;
    for (QWidget *w : {static_cast<QWidget *>(m_interruptButton), static_cast<QWidget *>(m_partAButton),
                       static_cast<QWidget *>(m_partBButton), static_cast<QWidget *>(m_partACaption),
                       static_cast<QWidget *>(m_partBCaption)})
        w->setEnabled(false);
}

bool FwTestScreen::playPart(int n, char part)
{
    // A part that cannot be played puts the whole entry back to part a, as
    // a lost speaker does: part b means nothing to a child without part a.
    if (!playItemFile(m_audioFolder + SubtestTexts::Fw::partFile(n, part)))
        return false;
    // Part a leaves the state alone, because the answer time belongs to part b and the stopwatch
    // must not start between the parts.
    if (part == 'b')
        m_itemState = ItemState::Playing;
    return true;
}

void FwTestScreen::playByKey()
{
    // Part a goes first. Once it has played, its button is disabled and playerStopped() enables
    // part b, so the same key moves on to the second part.
    if (m_partAButton->isEnabled())
        playPartA();
    else if (m_partBButton->isEnabled())
        playPartB();
}

void FwTestScreen::playerStopped()
{
    showLook(m_partAButton, ButtonLook::Speaker);
    // Part b is offered at the first poll after part a, without the two-poll wait.
    if (m_partAPlayed) {
        m_partBButton->setEnabled(true);
        m_partBCaption->setEnabled(true);
        m_keyHandler = &FwTestScreen::itemKey;
    }
}

void FwTestScreen::showPlaying()
{
    m_partBButton->setEnabled(false);
    m_partBCaption->setEnabled(false);
    showLook(m_partBButton, ButtonLook::SpeakerPlaying);
    m_partAPlayed = false;
}

void FwTestScreen::showStopwatchRunning()
{
    // The recording has ended by now, so the player is released before the child's answer is
    // awaited.
    player()->close();
    showLook(m_partBButton, ButtonLook::Speaker);
    m_partBButton->setEnabled(false);
    m_partBCaption->setEnabled(false);
}

void FwTestScreen::offerNextItem()
{
    // For itemNr() 5 the captions read "Zeg item 2a" and "Zeg item 2b"; part b stays shut until
    // the new part a has played.
    setCaptions();
    m_partAButton->setEnabled(true);
    m_partACaption->setEnabled(true);
    m_partBButton->setEnabled(false);
    m_partBCaption->setEnabled(false);
}

void FwTestScreen::hidePlayControls()
{
    setUsable(m_partAButton, false, false);
    m_partACaption->hide();
    setUsable(m_partBButton, false, false);
    m_partBCaption->hide();
}

void FwTestScreen::readyToPlay()
{
    // Part a alone is enabled here; part b still depends on playerStopped().
    m_partAButton->setEnabled(true);
}
