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
    bool interruptEndsFreshStart;
};

class InstructionScreen : public KspScreen
{
    Q_OBJECT
public:
    static constexpr int StepMs = 1000;

    // A new administration (start pictures), not a continuation after an interrupt (resume pictures).
    bool freshStart() const { return m_freshStart; }
    // Once the instruction has been heard to its end in a fresh start.
    bool instructionHeard() const { return m_instructionHeard; }

    // Prepares the screen for a new administration.
    void resetInstruction();
    void onShow() override;
    // Plays step n (1..5) from its speaker or caption.
    void stepClicked(int n);
    void playStep(int n);
    // The step timer's tick while it watches step n.
    void watchStep(int n);
    void stepNotHeard(int n, const QString &why);
    void goOn();
    void interrupt();
    void stepLatency();

    // Interrupted from its test screen: continuing is offered, the fresh start is over.
    void offerToContinue(bool readyInterruptPicture);
    // Resuming an interrupted administration: continuing and interrupting are offered.
    void readyToContinue();
    void enableFirstStep();

    // The step the step timer watches; 0 before any step was played.
    int timerStep() const { return m_timerStep; }
    MediaPlayer *player() const { return m_player.get(); }
    Latency *latency() const { return m_latency; }

signals:
    // Continuing to the test phase was pressed; its latency follows.
    void continuePressed();
    // The latency has run: the test phase follows.
    void testPhaseRequested();
    // The leader interrupted before the test phase; the screen leaves once its latency has run.
    void interrupted();

protected:
    explicit InstructionScreen(const InstructionLayout &layout);
    ~InstructionScreen() override;

private:
    void act();
    ImageButton *speaker(int n) const { return m_speakers[n - 1]; }
    ClickLabel *caption(int n) const { return m_captions[n - 1]; }

    InstructionLayout m_layout;
    ImageButton *m_interruptButton, *m_continueButton;
    ImageButton *m_speakers[5];
    ClickLabel *m_captions[5];
    QTimer *m_stepTimer;
    QString m_audioFolder;
    enum class PendingAction { None, Interrupt, Continue };
    PendingAction m_pendingAction = PendingAction::None;
    bool m_freshStart = true;
    bool m_instructionHeard = false;
    std::unique_ptr<MediaPlayer> m_player;
    Latency *m_latency;
    int m_timerStep = 0;
    bool m_ticking = false;
};
