#pragma once
// What the two test phases share: per item a recording is played, the
// stopwatch starts at the second poll that finds it ended, the leader stops
// it and marks the answer Goed or Fout into the entry screen's table; between
// items the leader may interrupt, after the last one only finishing is left.
// TFVtfase and TFWtfase add how an item is played (one recording, or parts a
// and b) and the details their layout names.
#include "participant/Administration.h"
#include "participant/ResultLine.h"
#include "shell/ui/KspScreen.h"

#include <QRect>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class ClickLabel;
class ImageButton;
class InstructionScreen;
class Latency;
class MediaPlayer;
class QTimer;
class TChronometre;

struct PhaseLayout {
    QString name;     // object name of the screen
    QString title;    // the subtest, in the band of the background
    QString audioSub; // Audio/FV or Audio/FW
    Participant::Subtest subtest = Participant::Subtest::FV;
    int itemCount = 0; // items (FV) or entries (FW)

    // Where the phase keeps its progress in the entry screen's administration.
    int Participant::Administration::*itemNr = nullptr;
    QString Participant::Administration::*lastItem = nullptr;
    Scoring::ItemScoreTable Participant::Administration::*scores = nullptr;
    QString (*lastItemText)(int itemNr) = nullptr;

    QRect stopButton;
    QRect goedButton, goedCaption;
    QString goedCaptionName;
    QRect foutButton, foutCaption;
    QRect timeCaption;
    QString timeCaptionName;
    QRect interruptButton;

    // Where the two subtests were built to behave differently.
    bool stopDisablesInterrupt = false; // the stop also disables ButtonOT
    bool scoringMarksScored = false;    // ItemState 4 once scored; otherwise it stays 3
    bool scoringKeysClickOnMainMenu =
        false;                            // "g"/"f" click on the main menu's player, not the entry screen's
    bool interruptReadiesIntroOT = false; // the instruction screen's ButtonOT gets its ready picture
    bool interruptReadiesOwnOT = false;   // after closing, ButtonOT is ready again
    bool finishClosesEntryScreen = false;
    // The follow-on prompt after finishing the first subtest.
    void (*showFollowOn)() = nullptr;
};

class TestPhase : public KspScreen
{
    Q_OBJECT
public:
    ImageButton *ButtonStptime, *GoedBt, *FoutBt, *ButtonOT, *ButtonFinish;
    QTimer *Timer1;

    // Set by the screens that prepare an administration (entry screen, follow-on
    // prompt, resume); the item number itself lives in the administration.
    int ItemCount;
    bool OtherSubtestDone = false;
    // 0 ready, 1 the (last) recording playing, 2 stopwatch running, 3 stopped;
    // FW only: 4 scored.
    int ItemState = 0;
    // The state seen at the last poll that found the player stopped: the
    // stopwatch starts at the second such poll after the recording.
    int PrevState = 0;
    QString ItemTime;
    bool StopOnce = false;
    int LatencyAction = 0; // 1 interrupt, 2 finish
    QString AudioFolder;

    // The item to play next, 1..ItemCount; ItemCount + 1 once the last one is stopped.
    int &ItemNr();

    // The screen's one key handler; the phase swaps it as the item moves on.
    using KeyHandler = void (TestPhase::*)(QChar);
    KeyHandler OnKeyPress = &TestPhase::ItemKeyPress;
    void ItemKeyPress(QChar key);
    void TimerKeyPress(QChar key);
    void GoedFoutPress(QChar key);

    void FormShow() override;
    // Prepares the phase for its next showing: ready for item ItemNr.
    void InitFase();
    void Timer1Timer();
    void StopTimerClick();
    void RGscoreClick(bool goed);
    void GoedBtClick();
    void FoutBtClick();
    void OnderbrekenClick();
    void LatencyStep();

    ClickLabel *goedCaption() const { return m_goedCaption; }
    ClickLabel *foutCaption() const { return m_foutCaption; }
    QLabel *timeCaption() const { return m_timeCaption; }
    TChronometre *chrono() const { return m_chrono; }
    MediaPlayer *player() const { return m_player.get(); }
    Latency *latency() const { return m_latency; }

protected:
    explicit TestPhase(const PhaseLayout &layout);
    ~TestPhase() override;

    // Controls whose click (guarded) runs action.
    ImageButton *phaseButton(const QString &name, QRect geometry, std::function<void()> action);
    ClickLabel *phaseCaption(const QString &name, const QString &text, QRect geometry,
                             std::function<void()> action);
    // The start pictures: the play buttons' first, then the shared buttons'.
    void loadPictures(std::initializer_list<ImageButton *> playButtons);
    // Opens file on the player and starts it; a recording that ends at once is closed again.
    void playFile(const QString &file);
    void finish();
    void keyPressEvent(QKeyEvent *event) override;

    // The play captions for ItemNr.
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
    virtual InstructionScreen *instructionScreen() const = 0;

private:
    void act();
    // The stopwatch's reading; none when it cannot be read, the item then timed again.
    std::optional<double> answerSeconds();
    void timeAgain(const QString &why);
    void playStopSound();
    void setScoringUsable(bool usable);
    // After the last item: the play controls gone, only finishing offered.
    void offerFinishOnly();

    PhaseLayout m_layout;
    ClickLabel *m_goedCaption, *m_foutCaption;
    QLabel *m_timeCaption;
    TChronometre *m_chrono;
    std::unique_ptr<MediaPlayer> m_player;
    Latency *m_latency;
    int m_fallbackItemNr = 1;
    bool m_polling = false;
    QString m_lastPollError;
};
