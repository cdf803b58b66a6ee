/*
 * Runs a five-step spoken instruction: a click on a speaker or caption plays that step's
 * recording, and a timer ticking every StepMs notices when the player has stopped. Each finished
 * step frees the controls up to and including the next step, and the fifth also picks the picture
 * of the continue button from freshStart. Going on and interrupting both store pendingAction first
 * and then call m_latency, whose action is act(). All steps share one player and one timer, so
 * m_timerStep must name the step that was started last.
 */
#include "administration/ui/InstructionScreen.h"

#include "administration/SubtestTexts.h"
#include "administration/ui/TestScreen.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "shell/Latency.h"
#include "shell/MediaPlayer.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"
#include "shell/Services.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ProgramFlow.h"
#include "shell/ui/ScreenParts.h"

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
    interruptButton = button(QStringLiteral("ButtonOT"), {134, 429, 209, 130}, [this] { interrupt(); });
    continueButton = button(QStringLiteral("ButtonIO"), {452, 429, 209, 130}, [this] { goOn(); });
    const QStringList speakerNames{QStringLiteral("Int1"), QStringLiteral("Int2"), QStringLiteral("Int3"),
                                   QStringLiteral("Int4"), QStringLiteral("int5")};
    // The rows lie 46 pixels apart, so step 3 sits 92 below the first. A caption missing from the
    // layout's list becomes an empty text, because value() checks the index.
    for (int n = 1; n <= 5; ++n) {
        const int dy = 46 * (n - 1);
        m_speakers[n - 1] =
            button(speakerNames[n - 1], {layout.firstSpeaker.x(), layout.firstSpeaker.y() + dy, 40, 40},
                   [this, n] { stepClicked(n); });
        m_captions[n - 1] =
            yellowCaption(this, QStringLiteral("Label%1").arg(n), layout.captions.value(n - 1),
                          {layout.firstCaption.x(), layout.firstCaption.y() + dy, 420, 28});
        connect(m_captions[n - 1], &ClickLabel::clicked, this,
                [this, n] { guarded([this, n] { stepClicked(n); }); });
    }
    // These names point to the same widgets as the arrays, so speaker1 and speaker(1) can be used
    // interchangeably.
    speaker1 = m_speakers[0];
    speaker2 = m_speakers[1];
    speaker3 = m_speakers[2];
    speaker4 = m_speakers[3];
    speaker5 = m_speakers[4];
    Label1 = m_captions[0];
    Label2 = m_captions[1];
    Label3 = m_captions[2];
    Label4 = m_captions[3];
    Label5 = m_captions[4];
    guarded([this] {
        for (ImageButton *s : m_speakers)
            s->loadPicture(QStringLiteral("BtnSpkOff.gif"));
        interruptButton->loadPicture(QStringLiteral("BtnOToff.gif"));
        continueButton->loadPicture(QStringLiteral("BtnIOoff.gif"));
    });

    audioFolder = Paths::join(ProgramFiles::programFolder(), layout.audioSub) + u'/';
    m_player = makePlayer();

    stepTimer = new QTimer(this);
    stepTimer->setObjectName(QStringLiteral("Timer"));
    stepTimer->setInterval(StepMs);
    connect(stepTimer, &QTimer::timeout, this, [this] {
        // An error box opened by an earlier tick keeps the event loop turning.
        if (m_ticking)
            return;
        m_ticking = true;
        guarded([this] { watchStep(m_timerStep); });
        m_ticking = false;
    });

    m_latency = new Latency(this);
    m_latency->setAction([this] { guarded([this] { act(); }); });

    // The three middle speakers stay hidden until the step before them has been heard. Step 5 is
    // left out of the loop, so the last step can be played from the start.
    for (int n = 2; n <= 4; ++n) {
        speaker(n)->hide();
        caption(n)->setEnabled(false);
    }
}

// Defined here because the header only forward-declares MediaPlayer, and unique_ptr needs the
// complete type to delete it.
InstructionScreen::~InstructionScreen() = default;

// Puts the screen back to the state of a new administration. Stopping the timer matters: a late
// tick for an earlier step would otherwise reveal the step after it.
void InstructionScreen::resetInstruction()
{
    m_latency->reset();
    freshStart = 1;
    // Where the layout keeps the mark, a 1 from an earlier administration survives, and goOn()
    // then shows BtnSTon.gif even if no step has been played this time.
    if (m_layout.initClearsInstructionHeard)
        instructionHeard = 0;
    stepTimer->stop();
    continueButton->loadPicture(QStringLiteral("BtnIOoff.gif"));
    interruptButton->loadPicture(QStringLiteral("BtnOToff.gif"));
    continueButton->setEnabled(true);
    interruptButton->setEnabled(true);
    speaker1->setEnabled(true);
    speaker5->setEnabled(true);
    Label1->setEnabled(true);
    speaker2->hide();
    speaker3->hide();
    speaker4->hide();
    speaker5->show();
    Label2->setEnabled(false);
    Label3->setEnabled(false);
    Label4->setEnabled(false);
    Label5->setEnabled(true);
}

// Readies the buttons each time the screen appears, but leaves freshStart, instructionHeard and
// the speakers revealed so far as they were, so a return to the screen keeps its progress.
void InstructionScreen::onShow()
{
    fade()->setActive(true);
    audioFolder = Paths::join(ProgramFiles::programFolder(), m_layout.audioSub) + u'/';
    stepTimer->setInterval(StepMs);
    stepTimer->stop();
    speaker1->setEnabled(true);
    Label1->setEnabled(true);
    continueButton->setEnabled(true);
    interruptButton->setEnabled(true);
    interruptButton->loadPicture(QStringLiteral("BtnOToff.gif"));
}

// The timer is started before the recording, so if playStep() throws after disabling the buttons,
// a later tick can still give them back.
void InstructionScreen::stepClicked(int n)
{
    // A step chosen while the timer runs takes the next tick: restarting the
    // timer would delay it by up to a second each time the leader clicks.
    if (!stepTimer->isActive())
        stepTimer->start();
    m_timerStep = n;
    speaker(n)->loadPicture(QStringLiteral("BtnSpkOn.gif"));
    programFlow().playClickSound();
    playStep(n);
}

// Expects n from 1 to 5. Only the steps before n are locked while it plays: for n = 3 these are 1
// and 2, while step 3 itself can be clicked again to restart it.
void InstructionScreen::playStep(int n)
{
    const QString file = SubtestTexts::Intro::stepFile(m_layout.prefix, n);
    interruptButton->setEnabled(false);
    continueButton->setEnabled(false);
    for (int k = 1; k < n; ++k) {
        speaker(k)->setEnabled(false);
        caption(k)->setEnabled(false);
    }
    // A recording that cannot be opened leaves the player closed, which the
    // step timer takes as finished: the buttons come back within a second.
    m_player->setFileName(audioFolder + file);
    m_player->open();
    m_player->play();
}

// Returns early on every tick while the recording runs. The timer is stopped as the last act, so
// an exception on the way leaves it running and the next tick tries again.
void InstructionScreen::watchStep(int n)
{
    // n indexes the arrays through speaker() and caption(), and m_timerStep is 0 until a step is
    // chosen.
    if (n < 1 || n > 5) {
        stepTimer->stop();
        return;
    }
    if (!m_player->isStopped())
        return;
    showPicture(speaker(n), QStringLiteral("BtnSpkOff.gif"));
    for (int k = 1; k <= n; ++k) {
        speaker(k)->setEnabled(true);
        caption(k)->setEnabled(true);
    }
    // After step 2, for example, steps 1 and 2 are enabled again and speaker 3 appears. Step 5 has
    // no successor and makes all five available instead.
    if (n < 5) {
        setUsable(speaker(n + 1), true, true);
        caption(n + 1)->setEnabled(true);
    } else {
        for (int k = 1; k <= 5; ++k) {
            setUsable(speaker(k), true, true);
            setUsable(caption(k), true, true);
        }
        // Only a fresh start records the instruction as heard; after an interrupt the resume
        // picture is shown and the mark is left alone.
        if (freshStart == 1) {
            continueButton->loadPicture(QStringLiteral("BtnSTred.gif"));
            instructionHeard = 1;
        } else {
            continueButton->loadPicture(QStringLiteral("BtnTHred.gif"));
        }
    }
    interruptButton->setEnabled(true);
    continueButton->setEnabled(true);
    stepTimer->stop();
}

// Sets pendingAction before the latency call, since act() reads it to choose what to do. With
// freshStart 1 and instructionHeard 0 the picture is BtnIOon.gif; once the instruction is heard it
// is BtnSTon.gif.
void InstructionScreen::goOn()
{
    pendingAction = 2;
    programFlow().playClickSound();
    continueButton->setEnabled(false);
    if (freshStart != 1)
        continueButton->loadPicture(QStringLiteral("BtnTHon.gif"));
    else if (instructionHeard == 1)
        continueButton->loadPicture(QStringLiteral("BtnSTon.gif"));
    else
        continueButton->loadPicture(QStringLiteral("BtnIOon.gif"));
    interruptButton->setEnabled(false);
    continueButton->setEnabled(false);
    // Comes before the latency call, so the test screen is prepared by the time act() shows it.
    if (m_layout.continuePreparesTestScreen)
        prepareTestScreen();
    m_latency->call();
}

void InstructionScreen::interrupt()
{
    // With freshStart at 0, a later run through step 5 shows the resume picture and does not set
    // instructionHeard.
    if (m_layout.interruptEndsFreshStart)
        freshStart = 0;
    pendingAction = 1;
    programFlow().playClickSound();
    interruptButton->loadPicture(QStringLiteral("BtnOTon.gif"));
    interruptButton->setEnabled(false);
    continueButton->setEnabled(false);
    m_entry->offerToContinue(true);
    programFlow().returnToMainMenu();
    m_latency->call();
}

// Marks the administration as resumed. Passing false leaves the picture of the interrupt button as
// it is.
void InstructionScreen::offerToContinue(bool readyInterruptPicture)
{
    freshStart = 0;
    interruptButton->setEnabled(true);
    continueButton->setEnabled(true);
    if (readyInterruptPicture)
        interruptButton->loadPicture(QStringLiteral("BtnOToff.gif"));
    continueButton->loadPicture(QStringLiteral("BtnTHred.gif"));
}

// Unlike offerToContinue(), this changes neither freshStart nor whether the continue button is
// enabled.
void InstructionScreen::readyToContinue()
{
    continueButton->loadPicture(QStringLiteral("BtnTHred.gif"));
    interruptButton->setEnabled(true);
    interruptButton->loadPicture(QStringLiteral("BtnOToff.gif"));
}

void InstructionScreen::enableFirstStep()
{
    speaker1->setEnabled(true);
}

void InstructionScreen::stepLatency()
{
    m_latency->call();
}

// Closes both players before changing screens, so no sound runs on into the next one. Continuing
// does not close this screen, and a pendingAction of 0 does nothing.
void InstructionScreen::act()
{
    switch (pendingAction) {
    case 1:
        programFlow().closeClickPlayer();
        m_player->close();
        closeScreen();
        break;
    case 2:
        programFlow().closeClickPlayer();
        m_player->close();
        m_testScreen->showModal();
        break;
    default:
        break;
    }
}
