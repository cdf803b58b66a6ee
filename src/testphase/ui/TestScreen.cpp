#include "testphase/ui/TestScreen.h"

#include "participant/AdministrationState.h"
#include "shell/KspError.h"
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
#include "shell/ui/ScreenStyle.h"
#include "testphase/ItemTiming.h"
#include "testphase/Stopwatch.h"

#include <QKeyEvent>
#include <QTimer>

using namespace ScreenParts;

TestScreen::TestScreen(const TestScreenLayout &layout, Participant::AdministrationSession &session)
    : KspScreen(layout.name), m_layout(layout), m_session(session), m_admin(session.administration()),
      m_itemCount(layout.itemCount)
{
    fade()->alphaStep = 250;
    fade()->maxAlpha = 255;
    fade()->setActive(true);
    guarded([this] { loadBackground(QStringLiteral("bgFase.jpg")); });
    title(this, layout.title);

    m_stopButton = phaseButton(QStringLiteral("stopButton"), layout.stopButton, [this] { stopStopwatch(); });
    m_correctButton =
        phaseButton(QStringLiteral("correctButton"), layout.correctButtonRect, [this] { scoreCorrect(); });
    m_correctCaption = phaseCaption(QStringLiteral("correctCaption"), QStringLiteral("Goed"),
                                    layout.correctCaption, [this] { scoreCorrect(); });
    m_wrongButton =
        phaseButton(QStringLiteral("wrongButton"), layout.wrongButtonRect, [this] { scoreWrong(); });
    m_wrongCaption = phaseCaption(QStringLiteral("wrongCaption"), QStringLiteral("Fout"), layout.wrongCaption,
                                  [this] { scoreWrong(); });
    m_timeCaption = ScreenStyle::caption(this, QStringLiteral("timeCaption"), QString(), layout.timeCaption,
                                         27, Qt::white, Qt::AlignLeft | Qt::AlignVCenter, false);
    m_timeCaption->hide();
    m_interruptButton =
        phaseButton(QStringLiteral("interruptButton"), layout.interruptButton, [this] { interrupt(); });
    // Finishing takes the place of the interrupt once the last item is scored.
    m_finishButton = phaseButton(QStringLiteral("finishButton"), {290, 429, 209, 130}, [this] { finish(); });
    setUsable(m_finishButton, false, false);
    setScoringUsable(false);
    m_stopButton->setEnabled(false);

    m_audioFolder = Paths::join(ProgramFiles::programFolder(), layout.audioSub) + u'/';
    m_player = makePlayer();
    m_stopwatch = new Stopwatch(this);

    m_latency = new Latency(this);
    m_latency->setAction([this] { guarded([this] { act(); }); });

    // The poll runs for as long as the screen exists, shown or not.
    m_pollTimer = new QTimer(this);
    m_pollTimer->setObjectName(QStringLiteral("pollTimer"));
    // The stopwatch starts at the second poll that finds the recording ended:
    // a coarse timer would let that moment wander by up to 5 % of the interval.
    m_pollTimer->setTimerType(Qt::PreciseTimer);
    m_pollTimer->setInterval(100);
    connect(m_pollTimer, &QTimer::timeout, this, [this] {
        // A message box opened by an earlier poll keeps the event loop turning:
        // no poll may run inside it, and a fault that persists is shown once.
        if (m_polling)
            return;
        m_polling = true;
        try {
            poll();
            m_lastPollError.clear();
        } catch (const std::exception &e) {
            const auto *kspError = dynamic_cast<const KspError *>(&e);
            const QString text = kspError ? kspError->message() : QString::fromLocal8Bit(e.what());
            if (text != m_lastPollError) {
                m_lastPollError = text;
                showError(text);
            }
        }
        m_polling = false;
    });
    m_pollTimer->start();
}

TestScreen::~TestScreen() = default;

ImageButton *TestScreen::phaseButton(const QString &name, QRect geometry, std::function<void()> action)
{
    auto *b = new ImageButton(this, name, geometry);
    connect(b, &ImageButton::clicked, this, [this, action] { guarded(action); });
    return b;
}

ClickLabel *TestScreen::phaseCaption(const QString &name, const QString &text, QRect geometry,
                                     std::function<void()> action)
{
    ClickLabel *label = yellowCaption(this, name, text, geometry);
    connect(label, &ClickLabel::clicked, this, [this, action] { guarded(action); });
    return label;
}

void TestScreen::loadPictures(std::initializer_list<ImageButton *> playButtons)
{
    guarded([this, playButtons] {
        for (ImageButton *b : playButtons)
            b->setLook(ButtonLook::Speaker);
        m_correctButton->setLook(ButtonLook::Correct);
        m_wrongButton->setLook(ButtonLook::Wrong);
        m_interruptButton->setLook(ButtonLook::Interrupt);
        m_stopButton->setLook(ButtonLook::Stopwatch);
        m_finishButton->setLook(ButtonLook::FinishHighlighted);
    });
}

int &TestScreen::itemNr()
{
    return m_admin.*m_layout.itemNr;
}

void TestScreen::setScoringUsable(bool usable)
{
    for (QWidget *w : {static_cast<QWidget *>(m_correctButton), static_cast<QWidget *>(m_wrongButton),
                       static_cast<QWidget *>(m_correctCaption), static_cast<QWidget *>(m_wrongCaption)})
        setUsable(w, usable, usable);
}

void TestScreen::onShow()
{
    fade()->setActive(true);
    m_itemCount = m_layout.itemCount;
    m_audioFolder = Paths::join(ProgramFiles::programFolder(), m_layout.audioSub) + u'/';
    resetTestScreen();
}

void TestScreen::resetTestScreen()
{
    m_keyHandler = &TestScreen::itemKey;
    setCaptions();
    m_pollTimer->setInterval(100);
    if (!m_pollTimer->isActive())
        m_pollTimer->start();
    m_itemState = ItemState::Ready;
    // Left over from an administration that ended mid-item, these would start
    // the stopwatch (or offer part b) of the next one.
    m_previousState = ItemState::Ready;
    clearItem();
    m_stopwatch->reset();
    m_timeCaption->hide();
    setUsable(m_stopButton, false, true);
    showLook(m_stopButton, ButtonLook::Stopwatch);
    setScoringUsable(false);
    readyPlayControls();
    setUsable(m_interruptButton, true, true);
    showLook(m_finishButton, ButtonLook::FinishHighlighted);
    setUsable(m_finishButton, false, false);
    // Resumed after the last item had been scored (and saved between items):
    // only finishing is left.
    if (itemNr() > m_itemCount)
        offerFinishOnly();
}

void TestScreen::offerFinishOnly()
{
    hidePlayControls();
    m_stopButton->hide();
    setUsable(m_interruptButton, false, false);
    setUsable(m_finishButton, true, true);
    // A stray key must not change the last score.
    m_keyHandler = nullptr;
}

void TestScreen::playFile(const QString &file)
{
    m_player->setFileName(file);
    m_player->open();
    // Whether it plays, ends at once or finds no sound output is for the
    // poll to see: the one place that decides what follows.
    m_player->play();
}

bool TestScreen::playItemFile(const QString &file)
{
    try {
        playFile(file);
        return true;
    } catch (const RecordingNotHeard &unheard) {
        // Never a stopwatch on a recording nobody heard: as with a lost
        // speaker, the item waits to be played again once it can be.
        timeAgain(unheard.unheardMessage());
        return false;
    }
}

std::optional<double> TestScreen::answerSeconds()
{
    try {
        return ItemTiming::answerSeconds(*m_stopwatch);
    } catch (const KspError &e) {
        // A clock set back across a date while the answer ran.
        timeAgain(e.message());
        return std::nullopt;
    }
}

void TestScreen::poll()
{
    bool stopped = true;
    try {
        stopped = m_player->isStopped();
    } catch (const RecordingNotHeard &unheard) {
        // The child has not heard the item out: nothing of it counts, and the
        // leader plays it again from its start once the sound is back. A stop
        // sound cut off after the answer was timed keeps that time.
        if (m_itemState == ItemState::Ready || m_itemState == ItemState::Playing) {
            timeAgain(unheard.unheardMessage());
            return;
        }
        prompts().message(unheard.message(), MessageKind::Warning);
    }
    if (stopped) {
        if (m_previousState == ItemState::Playing)
            m_itemState = ItemState::Timing;
        m_previousState = m_itemState;
        playerStopped();
    }
    switch (m_itemState) {
    case ItemState::Playing:
        showPlaying();
        break;
    case ItemState::Timing: {
        m_stopwatch->start();
        const std::optional<double> seconds = answerSeconds();
        if (!seconds)
            return;
        m_timeCaption->setText(ItemTiming::runningTimeText(*seconds));
        m_timeCaption->show();
        m_stopButton->setEnabled(true);
        showLook(m_stopButton, ButtonLook::StopwatchRunning);
        m_keyHandler = &TestScreen::stopwatchKey;
        showStopwatchRunning();
        break;
    }
    case ItemState::Stopped:
        m_stopButton->setEnabled(false);
        break;
    case ItemState::Ready:
    case ItemState::Scored:
        break;
    }
}

void TestScreen::stopStopwatch()
{
    m_stopwatch->stop();
    const std::optional<double> seconds = answerSeconds();
    if (!seconds)
        return;
    // The time is recorded before the stop sound: a sound that cannot be
    // played must not cost the answer.
    m_itemTime = ItemTiming::itemTimeText(*seconds);
    m_itemState = ItemState::Stopped;
    showLook(m_stopButton, ButtonLook::StopwatchStopped);
    setScoringUsable(true);
    m_keyHandler = &TestScreen::scoringKey;
    m_timeCaption->hide();
    if (m_layout.stopDisablesInterrupt)
        m_interruptButton->setEnabled(false);
    // A second stop of the same item (two quick clicks before the next poll)
    // still names that item, not the one after it.
    const int stopped = m_stoppedOnce ? itemNr() - 1 : itemNr();
    m_admin.*m_layout.lastItem = m_layout.lastItemText(stopped);
    if (!m_stoppedOnce) {
        ++itemNr();
        m_stoppedOnce = true;
    }
    playStopSound();
}

void TestScreen::playStopSound()
{
    guarded([this] { playFile(ProgramFiles::existingFile(Folders::Audio, QStringLiteral("Tstop.wav"))); });
}

void TestScreen::timeAgain(const QString &why)
{
    // The item goes back to ready: the leader plays it again from its start
    // and it is timed afresh.
    m_stopwatch->reset();
    m_itemState = ItemState::Ready;
    m_previousState = ItemState::Ready;
    clearItem();
    m_timeCaption->hide();
    m_stopButton->setEnabled(false);
    showLook(m_stopButton, ButtonLook::Stopwatch);
    setScoringUsable(false);
    setCaptions();
    readyPlayControls();
    m_interruptButton->setEnabled(true);
    m_keyHandler = &TestScreen::itemKey;
    prompts().message(why, MessageKind::Warning);
}

void TestScreen::score(bool correct)
{
    m_interruptButton->setEnabled(true);
    setScoringUsable(false);
    Scoring::ItemScoreTable &scores = m_admin.*m_layout.scores;
    const int row = itemNr() - 2;
    if (row < 0 || row >= int(scores.size()))
        throw KspError(QStringLiteral("Er is geen gestopt item om te scoren."));
    scores[row] = {m_itemTime, correct ? QStringLiteral("1") : QStringLiteral("0")};
    m_stopButton->setEnabled(false);
    if (itemNr() > m_itemCount) {
        offerFinishOnly();
    } else {
        offerNextItem();
        m_keyHandler = &TestScreen::itemKey;
        showLook(m_stopButton, ButtonLook::Stopwatch);
    }
    if (m_layout.scoringMarksScored)
        m_itemState = ItemState::Scored;
    // The leader plays the next item himself, so this save falls between a
    // score and the next recording, never between a recording and its stopwatch.
    m_session.saveSilently();
    emit itemScored();
}

void TestScreen::scoreCorrect()
{
    emit scoreClicked();
    score(true);
}

void TestScreen::scoreWrong()
{
    emit scoreClicked();
    score(false);
}

void TestScreen::itemKey(QChar key)
{
    if (key == u' ')
        playByKey();
}

void TestScreen::stopwatchKey(QChar key)
{
    if (key == u' ' && m_stopButton->isEnabled())
        stopStopwatch();
}

void TestScreen::scoringKey(QChar key)
{
    if (key != u'g' && key != u'f')
        return;
    const bool correct = key == u'g';
    if (m_layout.scoringKeysClickOnMainMenu) {
        programServices().playClickSound();
        score(correct);
    } else if (correct) {
        scoreCorrect();
    } else {
        scoreWrong();
    }
}

void TestScreen::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (text.size() != 1 || !m_keyHandler) {
        KspScreen::keyPressEvent(event);
        return;
    }
    const KeyHandler handler = m_keyHandler;
    guarded([this, handler, key = text.at(0)] { (this->*handler)(key); });
}

void TestScreen::interrupt()
{
    m_pendingAction = PendingAction::Interrupt;
    programServices().playClickSound();
    showLook(m_interruptButton, ButtonLook::InterruptPressed);
    m_interruptButton->setEnabled(false);
    m_latency->call();
    emit interrupted();
}

void TestScreen::finish()
{
    m_pendingAction = PendingAction::Finish;
    programServices().playClickSound();
    showLook(m_finishButton, ButtonLook::FinishPressed);
    m_admin.state = Participant::stateAfterFinish(m_layout.subtest, m_admin.state);
    m_latency->call();
}

void TestScreen::readyInterruptButton()
{
    m_interruptButton->setLook(ButtonLook::Interrupt);
    m_interruptButton->setEnabled(true);
}

void TestScreen::stepLatency()
{
    m_latency->call();
}

void TestScreen::act()
{
    switch (m_pendingAction) {
    case PendingAction::Interrupt:
        programServices().closeClickPlayer();
        m_player->close();
        closeScreen();
        if (m_layout.interruptReadiesOwnButton) {
            showLook(m_interruptButton, ButtonLook::Interrupt);
            m_interruptButton->setEnabled(true);
        }
        break;
    case PendingAction::Finish:
        showLook(m_finishButton, ButtonLook::Finish);
        programServices().closeClickPlayer();
        m_player->close();
        emit finished(m_otherSubtestDone);
        break;
    case PendingAction::None:
        break;
    }
}
