#pragma once
// What the two test phases share: per item a recording is played, the
// stopwatch starts at the second poll that finds it ended, the leader stops
// it and marks the answer Goed or Fout into the administration's table;
// between items the leader may interrupt, after the last one only finishing
// is left.
// FvTestScreen and FwTestScreen add how an item is played (one recording, or parts a
// and b) and the details their layout names.
#include "participant/AdministrationSession.h"
#include "participant/ResultLine.h"
#include "shell/ui/KspScreen.h"

#include <QRect>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class ClickLabel;
class ImageButton;
class Latency;
class MediaPlayer;
class QTimer;
class Stopwatch;

struct TestScreenLayout {
    QString name;     // object name of the screen
    QString title;    // the subtest, in the band of the background
    QString audioSub; // Audio/FV or Audio/FW
    Participant::Subtest subtest = Participant::Subtest::FV;
    int itemCount = 0; // items (FV) or entries (FW)

    // Where the phase keeps its progress in the administration.
    int Participant::Administration::*itemNr = nullptr;
    QString Participant::Administration::*lastItem = nullptr;
    Scoring::ItemScoreTable Participant::Administration::*scores = nullptr;
    QString (*lastItemText)(int itemNr) = nullptr;

    QRect stopButton;
    QRect correctButtonRect, correctCaption;
    QRect wrongButtonRect, wrongCaption;
    QRect timeCaption;
    QRect interruptButton;

    // Where the two subtests were built to behave differently.
    bool stopDisablesInterrupt = false;      // the stop also disables the interrupt button
    bool scoringMarksScored = false;         // itemState 4 once scored; otherwise it stays 3
    bool scoringKeysClickOnMainMenu = false; // "g"/"f" click on the main menu's player (else scoreClicked())
    bool interruptReadiesOwnButton = false;  // after closing, the interrupt button is ready again
};

class TestScreen : public KspScreen
{
    Q_OBJECT
public:
    // Where the item in hand stands; only the phoneme-deletion phase marks an item Scored.
    enum class ItemState { Ready, Playing, Timing, Stopped, Scored };
    ItemState itemState() const { return m_itemState; }
    // Back to ready before a new or resumed administration shows the phase.
    void clearItemState() { m_itemState = ItemState::Ready; }
    // The answer time of the item stopped last, in tenths of a second.
    QString itemTime() const { return m_itemTime; }

    // Set by whoever prepares an administration (a new one, the follow-on
    // subtest, a resumption); the item number itself lives in the administration.
    int itemCount() const { return m_itemCount; }
    void setItemCount(int count) { m_itemCount = count; }
    // The other subtest was given already: finishing leads to the completion screen.
    bool otherSubtestDone() const { return m_otherSubtestDone; }
    void setOtherSubtestDone(bool done) { m_otherSubtestDone = done; }

    // The item to play next, 1..itemCount; itemCount + 1 once the last one is stopped.
    int &itemNr();

    void onShow() override;
    // Prepares the phase for its next showing: ready for item itemNr.
    void resetTestScreen();
    void poll();
    void stopStopwatch();
    void score(bool correct);
    void scoreCorrect();
    void scoreWrong();
    void interrupt();
    void stepLatency();
    // The finish button, offered once the last item is scored.
    void finish();
    // The interrupt button ready, with its ready picture.
    void readyInterruptButton();
    // The current item's play control usable again (a new or resumed administration).
    virtual void readyToPlay() = 0;

    Stopwatch *stopwatch() const { return m_stopwatch; }
    MediaPlayer *player() const { return m_player.get(); }
    Latency *latency() const { return m_latency; }

signals:
    // Goed or Fout was pressed by button, or by key in the phase whose keys
    // do not click on the main menu's player: the click sounds on another
    // player than this screen's, so the stop sound plays on.
    void scoreClicked();
    // An item was scored; the administration has its time and accuracy.
    void itemScored();
    // The leader interrupted between items; the screen leaves once its latency has run.
    void interrupted();
    // The leader finished the subtest; otherSubtestDone says whether both
    // subtests have now been given.
    void finished(bool otherSubtestDone);

protected:
    TestScreen(const TestScreenLayout &layout, Participant::AdministrationSession &session);
    ~TestScreen() override;

    // The screen's one key handler; the phase swaps it as the item moves on.
    using KeyHandler = void (TestScreen::*)(QChar);
    void itemKey(QChar key);
    void stopwatchKey(QChar key);
    void scoringKey(QChar key);

    // Controls whose click (guarded) runs action.
    ImageButton *phaseButton(const QString &name, QRect geometry, std::function<void()> action);
    ClickLabel *phaseCaption(const QString &name, const QString &text, QRect geometry,
                             std::function<void()> action);
    // The start pictures: the play buttons' first, then the shared buttons'.
    void loadPictures(std::initializer_list<ImageButton *> playButtons);
    // Opens file on the player and starts it; a recording that cannot be
    // played throws RecordingUnplayable.
    void playFile(const QString &file);
    // playFile for a recording of the item: false when it cannot be played,
    // the item then ready to be played again from its start and the leader told.
    bool playItemFile(const QString &file);
    void keyPressEvent(QKeyEvent *event) override;

    // The play captions for itemNr.
    virtual void setCaptions() = 0;
    // The item's play controls ready to play it from the start.
    virtual void readyPlayControls() = 0;
    // Forgets what was played of the item before it is started afresh.
    virtual void clearItem() {}
    // Space in the item key handler.
    virtual void playByKey() = 0;
    // A poll found the player stopped.
    virtual void playerStopped() {}
    // Polls while the last recording of the item plays, and once the stopwatch runs.
    virtual void showPlaying() = 0;
    virtual void showStopwatchRunning() = 0;
    // After scoring: the next item offered, or the play controls gone after the last.
    virtual void offerNextItem() = 0;
    virtual void hidePlayControls() = 0;

    // What the phases share with the screen that plays their items.
    ImageButton *m_interruptButton;
    KeyHandler m_keyHandler = &TestScreen::itemKey;
    ItemState m_itemState = ItemState::Ready;
    bool m_stoppedOnce = false;
    QString m_audioFolder;

private:
    void act();
    // The stopwatch's reading; none when it cannot be read, the item then timed again.
    std::optional<double> answerSeconds();
    void timeAgain(const QString &why);
    void playStopSound();
    void setScoringUsable(bool usable);
    // After the last item: the play controls gone, only finishing offered.
    void offerFinishOnly();

    TestScreenLayout m_layout;
    Participant::AdministrationSession &m_session;
    Participant::Administration &m_admin;
    ImageButton *m_stopButton, *m_correctButton, *m_wrongButton, *m_finishButton;
    ClickLabel *m_correctCaption, *m_wrongCaption;
    QLabel *m_timeCaption;
    QTimer *m_pollTimer;
    int m_itemCount;
    bool m_otherSubtestDone = false;
    // The state seen at the last poll that found the player stopped: the
    // stopwatch starts at the second such poll after the recording.
    ItemState m_previousState = ItemState::Ready;
    QString m_itemTime;
    enum class PendingAction { None, Interrupt, Finish };
    PendingAction m_pendingAction = PendingAction::None;
    Stopwatch *m_stopwatch;
    std::unique_ptr<MediaPlayer> m_player;
    Latency *m_latency;
    bool m_polling = false;
    QString m_lastPollError;
};
