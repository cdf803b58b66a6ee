#pragma once
// What the two instruction screens share: five recorded steps (introduction,
// three worked examples, instruction) played on the leader's command, each
// example revealed once the step before it has been heard, and the buttons to
// go on to the test phase or to interrupt. FvInstructionScreen and FwInstructionScreen differ only in the
// details their layout names.
#include "shell/ui/KspScreen.h"

#include <QPoint>
#include <QStringList>
#include <memory>

class ClickLabel;
class ImageButton;
class Latency;
class MediaPlayer;
class ParticipantEntryScreen;
class TestScreen;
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
    bool continuePreparesTestScreen;
    bool interruptEndsFreshStart;
};

class InstructionScreen : public KspScreen
{
    Q_OBJECT
public:
    static constexpr int StepMs = 1000;

    // 1: a new administration (start pictures); 0: continuing after an interrupt (resume pictures).
    int freshStart() const { return m_freshStart; }
    // 1 once the instruction has been heard to its end in a fresh start.
    int instructionHeard() const { return m_instructionHeard; }

    // Prepares the screen for a new administration.
    void resetInstruction();
    void onShow() override;
    // Plays step n (1..5) from its speaker or caption.
    void stepClicked(int n);
    void playStep(int n);
    // The step timer's tick while it watches step n.
    void watchStep(int n);
    void goOn();
    void interrupt();
    void stepLatency();

    // Interrupted from its test screen: continuing is offered, the fresh start is over.
    void offerToContinue(bool readyInterruptPicture);
    // Resuming from the entry screen: continuing and interrupting are offered.
    void readyToContinue();
    void enableFirstStep();

    // The screens it works with, set once by the top layer.
    void setEntryScreen(ParticipantEntryScreen *entry) { m_entry = entry; }
    void setTestScreen(TestScreen *testScreen) { m_testScreen = testScreen; }
    TestScreen *testScreen() const { return m_testScreen; }

    // The step the step timer watches; 0 before any step was played.
    int timerStep() const { return m_timerStep; }
    MediaPlayer *player() const { return m_player.get(); }
    Latency *latency() const { return m_latency; }

protected:
    explicit InstructionScreen(const InstructionLayout &layout);
    ~InstructionScreen() override;
    // What continuing sets on the test screen before it is shown.
    virtual void prepareTestScreen() {}

private:
    void act();
    ImageButton *speaker(int n) const { return m_speakers[n - 1]; }
    ClickLabel *caption(int n) const { return m_captions[n - 1]; }

    InstructionLayout m_layout;
    ParticipantEntryScreen *m_entry = nullptr;
    TestScreen *m_testScreen = nullptr;
    ImageButton *m_interruptButton, *m_continueButton;
    ImageButton *m_speakers[5];
    ClickLabel *m_captions[5];
    QTimer *m_stepTimer;
    QString m_audioFolder;
    int m_pendingAction = 0; // 1 interrupt, 2 continue to the test phase
    int m_freshStart = 1;
    int m_instructionHeard = 0;
    std::unique_ptr<MediaPlayer> m_player;
    Latency *m_latency;
    int m_timerStep = 0;
    bool m_ticking = false;
};
