/*
 * Plays the five recorded steps of an instruction screen and lets the leader continue to the test
 * phase or interrupt. A click on a step starts its recording through stepClicked() and playStep();
 * a timer then polls watchStep() until the player stops, which opens the next step. m_freshStart
 * and m_instructionHeard decide which pictures the continue button shows. goOn() and interrupt()
 * do not leave the screen themselves: they store a pending action, and act() carries it out when
 * m_latency runs it.
 */
#include "testphase/ui/InstructionScreen.h"

#include "shell/Latency.h"
#include "shell/MediaPlayer.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"
#include "shell/Prompts.h"
#include "shell/RecordingNotHeard.h"
#include "shell/Services.h"
#include "shell/ui/ClickLabel.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ProgramServices.h"
#include "shell/ui/ScreenParts.h"
#include "testphase/SubtestTexts.h"

#include <QTimer>

using namespace ScreenParts;

InstructionScreen::InstructionScreen(const InstructionLayout &layout)
    : KspScreen(layout.name), m_layout(layout)
{
    fade()->alphaStep = 250;
    fade()->maxAlpha = 255;
    fade()->setActive(true);
    guarded([this] { loadBackground(QStringLiteral("bgInstructie.jpg")); });
    title(this, layout.title);

    auto button = [this](const QString &name, QRect geometry, auto handler) {
        auto *b = new ImageButton(this, name, geometry);
        connect(b, &ImageButton::clicked, this, [this, handler] { guarded([this, handler] { handler(); }); });
        return b;
    };
    m_interruptButton =
        button(QStringLiteral("interruptButton"), {134, 429, 209, 130}, [this] { interrupt(); });
    m_continueButton = button(QStringLiteral("continueButton"), {452, 429, 209, 130}, [this] { goOn(); });
    for (int n = 1; n <= 5; ++n) {
        // Each row lies 46 pixels below the one before: with a first speaker at y 128, step 3 gets
        // 128 + 92 = 220.
        const int dy = 46 * (n - 1);
        m_speakers[n - 1] = button(QStringLiteral("speaker%1").arg(n),
                                   {layout.firstSpeaker.x(), layout.firstSpeaker.y() + dy, 40, 40},
                                   [this, n] { stepClicked(n); });
        // value() gives an empty caption when the list is shorter than five, where plain indexing
        // would read outside it.
        m_captions[n - 1] =
            yellowCaption(this, QStringLiteral("stepCaption%1").arg(n), layout.captions.value(n - 1),
                          {layout.firstCaption.x(), layout.firstCaption.y() + dy, 420, 28});
        connect(m_captions[n - 1], &ClickLabel::clicked, this,
                [this, n] { guarded([this, n] { stepClicked(n); }); });
    }
    guarded([this] {
        for (ImageButton *s : m_speakers)
            s->setLook(ButtonLook::Speaker);
        m_interruptButton->setLook(ButtonLook::Interrupt);
        m_continueButton->setLook(ButtonLook::SkipIntroduction);
    });

    m_audioFolder = Paths::join(ProgramFiles::programFolder(), layout.audioSub) + u'/';
    m_player = makePlayer();

    m_stepTimer = new QTimer(this);
    m_stepTimer->setObjectName(QStringLiteral("stepTimer"));
    m_stepTimer->setInterval(StepMs);
    connect(m_stepTimer, &QTimer::timeout, this, [this] {
        // An error box opened by an earlier tick keeps the event loop turning.
        if (m_ticking)
            return;
        m_ticking = true;
        guarded([this] { watchStep(m_timerStep); });
        m_ticking = false;
    });

    m_latency = new Latency(this);
    m_latency->setAction([this] { guarded([this] { act(); }); });

    // Steps 1 and 5 are open from the start; the ones between appear once the step before them has
    // been heard.
    for (int n = 2; n <= 4; ++n) {
        speaker(n)->hide();
        caption(n)->setEnabled(false);
    }
}

InstructionScreen::~InstructionScreen() = default;

// Puts the screen in its state for a fresh administration. Step 5 stays open, so a leader may go
// straight to the closing instruction; hearing that one step is enough for watchStep() to set
// m_instructionHeard.
void InstructionScreen::resetInstruction()
{
    m_latency->reset();
    m_freshStart = true;
    if (m_layout.initClearsInstructionHeard)
        m_instructionHeard = false;
    m_stepTimer->stop();
    m_continueButton->setLook(ButtonLook::SkipIntroduction);
    m_interruptButton->setLook(ButtonLook::Interrupt);
    m_continueButton->setEnabled(true);
    m_interruptButton->setEnabled(true);
    speaker(1)->setEnabled(true);
    speaker(5)->setEnabled(true);
    caption(1)->setEnabled(true);
    speaker(2)->hide();
    speaker(3)->hide();
    speaker(4)->hide();
    speaker(5)->show();
    caption(2)->setEnabled(false);
    caption(3)->setEnabled(false);
    caption(4)->setEnabled(false);
    caption(5)->setEnabled(true);
}

void InstructionScreen::onShow()
{
    fade()->setActive(true);
    m_audioFolder = Paths::join(ProgramFiles::programFolder(), m_layout.audioSub) + u'/';
    m_stepTimer->setInterval(StepMs);
    // A poll left over from an earlier visit must not change the buttons. Steps 2 to 4 are not
    // touched, so those opened before stay open.
    m_stepTimer->stop();
    speaker(1)->setEnabled(true);
    caption(1)->setEnabled(true);
    m_continueButton->setEnabled(true);
    m_interruptButton->setEnabled(true);
    m_interruptButton->setLook(ButtonLook::Interrupt);
}

void InstructionScreen::stepClicked(int n)
{
    // A step chosen while the timer runs takes the next tick: restarting the
    // timer would delay it by up to a second each time the leader clicks.
    if (!m_stepTimer->isActive())
        m_stepTimer->start();
    // The poll reads this member, so clicking another step redirects the running timer to it.
    m_timerStep = n;
    speaker(n)->setLook(ButtonLook::SpeakerPlaying);
    programServices().playClickSound();
    playStep(n);
}

void InstructionScreen::playStep(int n)
{
    // Built before anything is disabled: a step outside 1..5 throws here and leaves the buttons as
    // they were.
    const QString file = SubtestTexts::Intro::stepFile(m_layout.prefix, n);
    m_interruptButton->setEnabled(false);
    m_continueButton->setEnabled(false);
    // Earlier steps are shut while step n plays; for n = 3 that is 1 and 2. Step n itself and
    // later ones keep their state.
    for (int k = 1; k < n; ++k) {
        speaker(k)->setEnabled(false);
        caption(k)->setEnabled(false);
    }
    m_player->setFileName(m_audioFolder + file);
    try {
        m_player->open();
        m_player->play();
    } catch (const RecordingNotHeard &unheard) {
        // Unheard, the step opens nothing further and the instruction does
        // not count as heard; every button is usable again at once.
        stepNotHeard(n, unheard.unheardMessage());
    }
}

void InstructionScreen::watchStep(int n)
{
    if (n < 1 || n > 5) {
        m_stepTimer->stop();
        return;
    }
    try {
        // Still playing: the timer keeps running and the next tick looks again.
        if (!m_player->isStopped())
            return;
    } catch (const RecordingNotHeard &unheard) {
        stepNotHeard(n, unheard.unheardMessage());
        return;
    }
    showLook(speaker(n), ButtonLook::Speaker);
    for (int k = 1; k <= n; ++k) {
        speaker(k)->setEnabled(true);
        caption(k)->setEnabled(true);
    }
    if (n < 5) {
        // Setting the speaker usable also shows it, which steps 2 to 4 need because they start
        // hidden.
        setUsable(speaker(n + 1), true, true);
        caption(n + 1)->setEnabled(true);
    } else {
        for (int k = 1; k <= 5; ++k) {
            setUsable(speaker(k), true, true);
            setUsable(caption(k), true, true);
        }
        // Only a fresh start records the instruction as heard; a resumed administration gets the
        // resume picture and leaves the flag alone.
        if (m_freshStart) {
            m_continueButton->setLook(ButtonLook::StartHighlighted);
            m_instructionHeard = true;
        } else {
            m_continueButton->setLook(ButtonLook::ResumeHighlighted);
        }
    }
    m_interruptButton->setEnabled(true);
    m_continueButton->setEnabled(true);
    m_stepTimer->stop();
}

void InstructionScreen::stepNotHeard(int n, const QString &why)
{
    // The step was not heard to its end: it counts for nothing, so it opens
    // no further step and does not make the introduction heard; the leader
    // plays it again once the sound is back.
    m_stepTimer->stop();
    showLook(speaker(n), ButtonLook::Speaker);
    for (int k = 1; k <= n; ++k) {
        speaker(k)->setEnabled(true);
        caption(k)->setEnabled(true);
    }
    m_interruptButton->setEnabled(true);
    m_continueButton->setEnabled(true);
    // The message comes last, when the timer is stopped and the buttons are back, so the screen is
    // already consistent while the text is shown.
    prompts().message(why, MessageKind::Warning);
}

void InstructionScreen::goOn()
{
    m_pendingAction = PendingAction::Continue;
    programServices().playClickSound();
    m_continueButton->setEnabled(false);
    // Resuming goes before the heard flag, which matters on a fresh start alone: with the flag
    // still false after step 1, the skip picture is used.
    if (!m_freshStart)
        m_continueButton->setLook(ButtonLook::ResumePressed);
    else if (m_instructionHeard)
        m_continueButton->setLook(ButtonLook::StartPressed);
    else
        m_continueButton->setLook(ButtonLook::SkipIntroductionPressed);
    m_interruptButton->setEnabled(false);
    m_continueButton->setEnabled(false);
    // continuePressed() goes out at once, testPhaseRequested() not until act() runs.
    emit continuePressed();
    m_latency->call();
}

void InstructionScreen::interrupt()
{
    // Where the layout leaves this off, the start stays fresh until offerToContinue() ends it.
    if (m_layout.interruptEndsFreshStart)
        m_freshStart = false;
    m_pendingAction = PendingAction::Interrupt;
    programServices().playClickSound();
    m_interruptButton->setLook(ButtonLook::InterruptPressed);
    m_interruptButton->setEnabled(false);
    m_continueButton->setEnabled(false);
    emit interrupted();
    m_latency->call();
}

void InstructionScreen::offerToContinue(bool readyInterruptPicture)
{
    m_freshStart = false;
    m_interruptButton->setEnabled(true);
    m_continueButton->setEnabled(true);
    // With false the button is usable but keeps the picture it had.
    if (readyInterruptPicture)
        m_interruptButton->setLook(ButtonLook::Interrupt);
    m_continueButton->setLook(ButtonLook::ResumeHighlighted);
}

void InstructionScreen::readyToContinue()
{
    // Unlike offerToContinue(), this leaves m_freshStart and the continue button's enabled state
    // as they are.
    m_continueButton->setLook(ButtonLook::ResumeHighlighted);
    m_interruptButton->setEnabled(true);
    m_interruptButton->setLook(ButtonLook::Interrupt);
}

void InstructionScreen::enableFirstStep()
{
    speaker(1)->setEnabled(true);
}

void InstructionScreen::stepLatency()
{
    m_latency->call();
}

void InstructionScreen::act()
{
    switch (m_pendingAction) {
    case PendingAction::Interrupt:
        // Both players are closed before the screen is left, and not sooner, since the click was
        // started just before m_latency was called.
        programServices().closeClickPlayer();
        m_player->close();
        closeScreen();
        break;
    case PendingAction::Continue:
        programServices().closeClickPlayer();
        m_player->close();
        emit testPhaseRequested();
        break;
    case PendingAction::None:
        break;
    }
}
