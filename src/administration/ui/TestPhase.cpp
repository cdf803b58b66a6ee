#include "administration/ui/TestPhase.h"

#include "administration/ItemTime.h"
#include "administration/TChronometre.h"
#include "administration/ui/InstructionScreen.h"
#include "administration/ui/ScreenParts.h"
#include "participant/Testfase.h"
#include "participant/ui/TKSPinvoer.h"
#include "shell/KspError.h"
#include "shell/Latency.h"
#include "shell/MediaPlayer.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStyle.h"
#include "shell/ui/TAlphaShowHide.h"
#include "shell/ui/TKSPMAINForm.h"
#include "shell/ui/TKSPfinish.h"

#include <QKeyEvent>
#include <QTimer>

using namespace ScreenParts;

TestPhase::TestPhase(const PhaseLayout &layout)
    : KspScreen(layout.name), ItemCount(layout.itemCount), m_layout(layout)
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
    fade()->setActive(true);
    guarded([this] { loadBackground(QStringLiteral("bgFase.jpg")); });
    title(this, layout.title);

    ButtonStptime =
        phaseButton(QStringLiteral("ButtonStptime"), layout.stopButton, [this] { StopTimerClick(); });
    GoedBt = phaseButton(QStringLiteral("GoedBt"), layout.goedButton, [this] { GoedBtClick(); });
    m_goedCaption = phaseCaption(layout.goedCaptionName, QStringLiteral("Goed"), layout.goedCaption,
                                 [this] { GoedBtClick(); });
    FoutBt = phaseButton(QStringLiteral("FoutBt"), layout.foutButton, [this] { FoutBtClick(); });
    m_foutCaption = phaseCaption(QStringLiteral("Label3"), QStringLiteral("Fout"), layout.foutCaption,
                                 [this] { FoutBtClick(); });
    m_timeCaption = ScreenStyle::caption(this, layout.timeCaptionName, QString(), layout.timeCaption, 27,
                                         Qt::white, Qt::AlignLeft | Qt::AlignVCenter, false);
    m_timeCaption->hide();
    ButtonOT =
        phaseButton(QStringLiteral("ButtonOT"), layout.interruptButton, [this] { OnderbrekenClick(); });
    // Finishing takes the place of the interrupt once the last item is scored.
    ButtonFinish = phaseButton(QStringLiteral("ButtonFinish"), {290, 429, 209, 130}, [this] { finish(); });
    setUsable(ButtonFinish, false, false);
    setScoringUsable(false);
    ButtonStptime->setEnabled(false);

    AudioFolder = Paths::join(ProgramFiles::programFolder(), layout.audioSub) + u'/';
    m_player = makePlayer();
    m_chrono = new TChronometre(this);
    m_chrono->ChronoOn = false;

    m_latency = new Latency(this);
    m_latency->setAction([this] { guarded([this] { act(); }); });

    // The poll runs for as long as the screen exists, shown or not.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The stopwatch starts at the second poll that finds the recording ended:
    // a coarse timer would let that moment wander by up to 5 % of the interval.
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // A message box opened by an earlier poll keeps the event loop turning:
        // no poll may run inside it, and a fault that persists is shown once.
        if (m_polling)
            return;
        m_polling = true;
        try {
            Timer1Timer();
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
    Timer1->start();
}

TestPhase::~TestPhase() = default;

ImageButton *TestPhase::phaseButton(const QString &name, QRect geometry, std::function<void()> action)
{
    auto *b = new ImageButton(this, name, geometry);
    connect(b, &ImageButton::clicked, this, [this, action] { guarded(action); });
    return b;
}

ClickLabel *TestPhase::phaseCaption(const QString &name, const QString &text, QRect geometry,
                                    std::function<void()> action)
{
    ClickLabel *label = yellowCaption(this, name, text, geometry);
    connect(label, &ClickLabel::clicked, this, [this, action] { guarded(action); });
    return label;
}

void TestPhase::loadPictures(std::initializer_list<ImageButton *> playButtons)
{
    guarded([this, playButtons] {
        for (ImageButton *b : playButtons)
            b->loadPicture(QStringLiteral("BtnSpkOff.gif"));
        GoedBt->loadPicture(QStringLiteral("BtnGoed.gif"));
        FoutBt->loadPicture(QStringLiteral("BtnFout.gif"));
        ButtonOT->loadPicture(QStringLiteral("BtnOToff.gif"));
        ButtonStptime->loadPicture(QStringLiteral("BtnTIMERoff.gif"));
        ButtonFinish->loadPicture(QStringLiteral("BtnFINred.gif"));
    });
}

int &TestPhase::ItemNr()
{
    // Start-up creates the phases before the entry screen that holds the number.
    return forms().KSPinvoer ? forms().KSPinvoer->admin().*m_layout.itemNr : m_fallbackItemNr;
}

void TestPhase::setScoringUsable(bool usable)
{
    for (QWidget *w : {static_cast<QWidget *>(GoedBt), static_cast<QWidget *>(FoutBt),
                       static_cast<QWidget *>(m_goedCaption), static_cast<QWidget *>(m_foutCaption)})
        setUsable(w, usable, usable);
}

void TestPhase::FormShow()
{
    fade()->setActive(true);
    ItemCount = m_layout.itemCount;
    AudioFolder = Paths::join(ProgramFiles::programFolder(), m_layout.audioSub) + u'/';
    InitFase();
}

void TestPhase::InitFase()
{
    OnKeyPress = &TestPhase::ItemKeyPress;
    setCaptions();
    Timer1->setInterval(100);
    if (!Timer1->isActive())
        Timer1->start();
    ItemState = 0;
    // Left over from an administration that ended mid-item, these would start
    // the stopwatch (or offer part b) of the next one.
    PrevState = 0;
    clearItem();
    m_chrono->Reset();
    m_timeCaption->hide();
    setUsable(ButtonStptime, false, true);
    showPicture(ButtonStptime, QStringLiteral("BtnTIMERoff.gif"));
    setScoringUsable(false);
    readyPlayControls();
    setUsable(ButtonOT, true, true);
    showPicture(ButtonFinish, QStringLiteral("BtnFINred.gif"));
    setUsable(ButtonFinish, false, false);
    // Resumed after the last item had been scored (and saved between items):
    // only finishing is left.
    if (ItemNr() > ItemCount)
        offerFinishOnly();
}

void TestPhase::offerFinishOnly()
{
    hidePlayControls();
    ButtonStptime->hide();
    setUsable(ButtonOT, false, false);
    setUsable(ButtonFinish, true, true);
    // A stray key must not change the last score.
    OnKeyPress = nullptr;
}

void TestPhase::playFile(const QString &file)
{
    m_player->setFileName(file);
    m_player->open();
    m_player->play();
    if (m_player->isStopped())
        m_player->close();
}

std::optional<double> TestPhase::answerSeconds()
{
    try {
        return Afname::answerSeconds(*m_chrono);
    } catch (const KspError &e) {
        // A clock set back across a date while the answer ran.
        timeAgain(e.message());
        return std::nullopt;
    }
}

void TestPhase::Timer1Timer()
{
    if (m_player->isStopped()) {
        if (PrevState == 1)
            ItemState = 2;
        PrevState = ItemState;
        playerStopped();
    }
    switch (ItemState) {
    case 1:
        showPlaying();
        break;
    case 2: {
        m_chrono->Start();
        const std::optional<double> seconds = answerSeconds();
        if (!seconds)
            return;
        m_timeCaption->setText(Afname::runningTimeText(*seconds));
        m_timeCaption->show();
        ButtonStptime->setEnabled(true);
        showPicture(ButtonStptime, QStringLiteral("BtnSTPred.gif"));
        OnKeyPress = &TestPhase::TimerKeyPress;
        showStopwatchRunning();
        break;
    }
    case 3:
        ButtonStptime->setEnabled(false);
        break;
    default:
        break;
    }
}

void TestPhase::StopTimerClick()
{
    m_chrono->Stop();
    const std::optional<double> seconds = answerSeconds();
    if (!seconds)
        return;
    // The time is recorded before the stop sound: a sound that cannot be
    // played must not cost the answer.
    ItemTime = Afname::itemTimeText(*seconds);
    ItemState = 3;
    showPicture(ButtonStptime, QStringLiteral("BtnTGon.gif"));
    setScoringUsable(true);
    OnKeyPress = &TestPhase::GoedFoutPress;
    m_timeCaption->hide();
    if (m_layout.stopDisablesInterrupt)
        ButtonOT->setEnabled(false);
    // A second stop of the same item (two quick clicks before the next poll)
    // still names that item, not the one after it.
    const int stopped = StopOnce ? ItemNr() - 1 : ItemNr();
    forms().KSPinvoer->admin().*m_layout.lastItem = m_layout.lastItemText(stopped);
    if (!StopOnce) {
        ++ItemNr();
        StopOnce = true;
    }
    playStopSound();
}

void TestPhase::playStopSound()
{
    guarded([this] { playFile(ProgramFiles::existingFile(Folders::Audio, QStringLiteral("Tstop.wav"))); });
}

void TestPhase::timeAgain(const QString &why)
{
    // The item goes back to ready: the leader plays it again from its start
    // and it is timed afresh.
    m_chrono->Reset();
    ItemState = 0;
    PrevState = 0;
    clearItem();
    m_timeCaption->hide();
    ButtonStptime->setEnabled(false);
    showPicture(ButtonStptime, QStringLiteral("BtnTIMERoff.gif"));
    setScoringUsable(false);
    setCaptions();
    readyPlayControls();
    ButtonOT->setEnabled(true);
    OnKeyPress = &TestPhase::ItemKeyPress;
    prompts().message(why, MessageKind::Warning);
}

void TestPhase::RGscoreClick(bool goed)
{
    ButtonOT->setEnabled(true);
    setScoringUsable(false);
    Participant::Administration &admin = forms().KSPinvoer->admin();
    Scoring::ItemScoreTable &scores = admin.*m_layout.scores;
    const int row = ItemNr() - 2;
    if (row < 0 || row >= int(scores.size()))
        throw KspError(QStringLiteral("Er is geen gestopt item om te scoren."));
    scores[row] = {ItemTime, goed ? QStringLiteral("1") : QStringLiteral("0")};
    ButtonStptime->setEnabled(false);
    if (ItemNr() > ItemCount) {
        offerFinishOnly();
    } else {
        offerNextItem();
        OnKeyPress = &TestPhase::ItemKeyPress;
        showPicture(ButtonStptime, QStringLiteral("BtnTIMERoff.gif"));
    }
    if (m_layout.scoringMarksScored)
        ItemState = 4;
    // The leader plays the next item himself, so this save falls between a
    // score and the next recording, never between a recording and its stopwatch.
    forms().KSPinvoer->OpslaanStil();
}

void TestPhase::GoedBtClick()
{
    forms().KSPinvoer->PlayClickSound();
    RGscoreClick(true);
}

void TestPhase::FoutBtClick()
{
    forms().KSPinvoer->PlayClickSound();
    RGscoreClick(false);
}

void TestPhase::ItemKeyPress(QChar key)
{
    if (key == u' ')
        playByKey();
}

void TestPhase::TimerKeyPress(QChar key)
{
    if (key == u' ' && ButtonStptime->isEnabled())
        StopTimerClick();
}

void TestPhase::GoedFoutPress(QChar key)
{
    if (key != u'g' && key != u'f')
        return;
    const bool goed = key == u'g';
    if (m_layout.scoringKeysClickOnMainMenu) {
        forms().KSPMAINForm->PlayClickSound();
        RGscoreClick(goed);
    } else if (goed) {
        GoedBtClick();
    } else {
        FoutBtClick();
    }
}

void TestPhase::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (text.size() != 1 || !OnKeyPress) {
        KspScreen::keyPressEvent(event);
        return;
    }
    const KeyHandler handler = OnKeyPress;
    guarded([this, handler, key = text.at(0)] { (this->*handler)(key); });
}

void TestPhase::OnderbrekenClick()
{
    LatencyAction = 1;
    forms().KSPMAINForm->PlayClickSound();
    showPicture(ButtonOT, QStringLiteral("BtnOTon.gif"));
    ButtonOT->setEnabled(false);
    m_latency->call();

    InstructionScreen *intro = instructionScreen();
    intro->FreshStart = 0;
    intro->ButtonOT->setEnabled(true);
    intro->ButtonIO->setEnabled(true);
    if (m_layout.interruptReadiesIntroOT)
        intro->ButtonOT->loadPicture(QStringLiteral("BtnOToff.gif"));
    intro->ButtonIO->loadPicture(QStringLiteral("BtnTHred.gif"));
    TKSPinvoer *invoer = forms().KSPinvoer;
    setUsable(invoer->ButtonST, false, false);
    setUsable(invoer->ButtonContin, true, true);
    invoer->ButtonNP->setEnabled(true);
}

void TestPhase::finish()
{
    LatencyAction = 2;
    forms().KSPMAINForm->PlayClickSound();
    showPicture(ButtonFinish, QStringLiteral("BtnFINon.gif"));
    Participant::Administration &admin = forms().KSPinvoer->admin();
    admin.Testfase = Testfase::afterFinish(m_layout.subtest, admin.Testfase);
    m_latency->call();
}

void TestPhase::LatencyStep()
{
    m_latency->call();
}

void TestPhase::act()
{
    switch (LatencyAction) {
    case 1:
        closeClickPlayer();
        m_player->close();
        Close();
        if (m_layout.interruptReadiesOwnOT) {
            showPicture(ButtonOT, QStringLiteral("BtnOToff.gif"));
            ButtonOT->setEnabled(true);
        }
        break;
    case 2: {
        showPicture(ButtonFinish, QStringLiteral("BtnFINoff.gif"));
        // The entry screen ends once the screens shown above it have ended.
        if (m_layout.finishClosesEntryScreen)
            forms().KSPinvoer->Close();
        closeClickPlayer();
        m_player->close();
        const bool toCompletion = OtherSubtestDone;
        forms().KSPinvoer->Opslaan1Click([toCompletion, showFollowOn = m_layout.showFollowOn] {
            if (toCompletion)
                forms().KSPfinish->ShowModal();
            else
                showFollowOn();
        });
        break;
    }
    default:
        break;
    }
}
