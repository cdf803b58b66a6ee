#pragma once
// What the two instruction screens share: five recorded steps (introduction,
// three worked examples, instruction) played on the leader's command, each
// example revealed once the step before it has been heard, and the buttons to
// go on to the test phase or to interrupt. TFVin and TFWin differ only in the
// details their layout names.
#include "shell/ui/KspScreen.h"

#include <QPoint>
#include <QStringList>
#include <memory>

class ClickLabel;
class ImageButton;
class Latency;
class MediaPlayer;
class QTimer;

struct InstructionLayout {
    QString name;     // object name of the screen
    QString title;    // the subtest, in the band of the background
    QString audioSub; // Audio/FV or Audio/FW
    QString prefix;   // "FVn" or "FWn"
    QStringList captions;
    QPoint firstSpeaker;
    QPoint firstCaption;
    bool initClearsInstructionHeard;
    bool continuePreparesPhase;
    bool interruptEndsFreshStart;
};

class InstructionScreen : public KspScreen
{
    Q_OBJECT
public:
    static constexpr int StepMs = 1000;

    ImageButton *ButtonOT, *ButtonIO;
    ImageButton *Int1, *Int2, *Int3, *Int4, *int5;
    ClickLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QTimer *Timer; // the step timer

    QString AudioFolder;
    int LatencyAction = 0; // 1 interrupt, 2 continue to the test phase
    // 1: a new administration (start pictures); 0: continuing after an interrupt (resume pictures).
    int FreshStart = 1;
    // 1 once the instruction has been heard to its end in a fresh start.
    int InstructionHeard = 0;

    // Prepares the screen for a new administration.
    void InitIntro();
    void FormShow() override;
    // Plays step n (1..5) from its speaker or caption.
    void IntroClick(int n);
    void PlayStep(int n);
    // The step timer's tick while it watches step n.
    void TimerInt(int n);
    void DoorgaanClick();
    void OnderbrekenClick();
    void LatencyStep();

    // The step the step timer watches; 0 before any step was played.
    int timerStep() const { return m_timerStep; }
    ImageButton *speaker(int n) const { return m_speakers[n - 1]; }
    ClickLabel *caption(int n) const { return m_captions[n - 1]; }
    MediaPlayer *player() const { return m_player.get(); }
    Latency *latency() const { return m_latency; }

protected:
    explicit InstructionScreen(const InstructionLayout &layout);
    ~InstructionScreen() override;
    // The test phase this screen leads to, and what continuing sets on it first.
    virtual void showTestPhase() = 0;
    virtual void prepareTestPhase() {}

private:
    void act();

    InstructionLayout m_layout;
    ImageButton *m_speakers[5];
    ClickLabel *m_captions[5];
    std::unique_ptr<MediaPlayer> m_player;
    Latency *m_latency;
    int m_timerStep = 0;
    bool m_ticking = false;
};
