#include "administration/ui/InstructionScreen.h"

#include "administration/PhaseTexts.h"
#include "administration/ui/ScreenParts.h"
#include "participant/ui/TKSPinvoer.h"
#include "shell/Latency.h"
#include "shell/MediaPlayer.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"
#include "shell/Services.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/TAlphaShowHide.h"
#include "shell/ui/TKSPMAINForm.h"

#include <QTimer>

using namespace ScreenParts;

InstructionScreen::InstructionScreen(const InstructionLayout &layout)
    : KspScreen(layout.name), m_layout(layout)
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
    fade()->setActive(true);
    guarded([this] { loadBackground(QStringLiteral("bgInstructie.jpg")); });
    title(this, layout.title);

    auto button = [this](const QString &name, QRect geometry, auto handler) {
        auto *b = new ImageButton(this, name, geometry);
        connect(b, &ImageButton::clicked, this, [this, handler] { guarded([this, handler] { handler(); }); });
        return b;
    };
    ButtonOT = button(QStringLiteral("ButtonOT"), {134, 429, 209, 130}, [this] { OnderbrekenClick(); });
    ButtonIO = button(QStringLiteral("ButtonIO"), {452, 429, 209, 130}, [this] { DoorgaanClick(); });
    const QStringList speakerNames{QStringLiteral("Int1"), QStringLiteral("Int2"), QStringLiteral("Int3"),
                                   QStringLiteral("Int4"), QStringLiteral("int5")};
    for (int n = 1; n <= 5; ++n) {
        const int dy = 46 * (n - 1);
        m_speakers[n - 1] =
            button(speakerNames[n - 1], {layout.firstSpeaker.x(), layout.firstSpeaker.y() + dy, 40, 40},
                   [this, n] { IntroClick(n); });
        m_captions[n - 1] =
            yellowCaption(this, QStringLiteral("Label%1").arg(n), layout.captions.value(n - 1),
                          {layout.firstCaption.x(), layout.firstCaption.y() + dy, 420, 28});
        connect(m_captions[n - 1], &ClickLabel::clicked, this,
                [this, n] { guarded([this, n] { IntroClick(n); }); });
    }
    Int1 = m_speakers[0];
    Int2 = m_speakers[1];
    Int3 = m_speakers[2];
    Int4 = m_speakers[3];
    int5 = m_speakers[4];
    Label1 = m_captions[0];
    Label2 = m_captions[1];
    Label3 = m_captions[2];
    Label4 = m_captions[3];
    Label5 = m_captions[4];
    guarded([this] {
        for (ImageButton *s : m_speakers)
            s->loadPicture(QStringLiteral("BtnSpkOff.gif"));
        ButtonOT->loadPicture(QStringLiteral("BtnOToff.gif"));
        ButtonIO->loadPicture(QStringLiteral("BtnIOoff.gif"));
    });

    AudioFolder = Paths::join(ProgramFiles::programFolder(), layout.audioSub) + u'/';
    m_player = makePlayer();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(StepMs);
    connect(Timer, &QTimer::timeout, this, [this] {
        // An error box opened by an earlier tick keeps the event loop turning.
        if (m_ticking)
            return;
        m_ticking = true;
        guarded([this] { TimerInt(m_timerStep); });
        m_ticking = false;
    });

    m_latency = new Latency(this);
    m_latency->setAction([this] { guarded([this] { act(); }); });

    for (int n = 2; n <= 4; ++n) {
        speaker(n)->hide();
        caption(n)->setEnabled(false);
    }
}

InstructionScreen::~InstructionScreen() = default;

void InstructionScreen::InitIntro()
{
    m_latency->reset();
    FreshStart = 1;
    if (m_layout.initClearsInstructionHeard)
        InstructionHeard = 0;
    Timer->stop();
    ButtonIO->loadPicture(QStringLiteral("BtnIOoff.gif"));
    ButtonOT->loadPicture(QStringLiteral("BtnOToff.gif"));
    ButtonIO->setEnabled(true);
    ButtonOT->setEnabled(true);
    Int1->setEnabled(true);
    int5->setEnabled(true);
    Label1->setEnabled(true);
    Int2->hide();
    Int3->hide();
    Int4->hide();
    int5->show();
    Label2->setEnabled(false);
    Label3->setEnabled(false);
    Label4->setEnabled(false);
    Label5->setEnabled(true);
}

void InstructionScreen::FormShow()
{
    fade()->setActive(true);
    AudioFolder = Paths::join(ProgramFiles::programFolder(), m_layout.audioSub) + u'/';
    Timer->setInterval(StepMs);
    Timer->stop();
    Int1->setEnabled(true);
    Label1->setEnabled(true);
    ButtonIO->setEnabled(true);
    ButtonOT->setEnabled(true);
    ButtonOT->loadPicture(QStringLiteral("BtnOToff.gif"));
}

void InstructionScreen::IntroClick(int n)
{
    // A step chosen while the timer runs takes the next tick: restarting the
    // timer would delay it by up to a second each time the leader clicks.
    if (!Timer->isActive())
        Timer->start();
    m_timerStep = n;
    speaker(n)->loadPicture(QStringLiteral("BtnSpkOn.gif"));
    forms().KSPMAINForm->PlayClickSound();
    PlayStep(n);
}

void InstructionScreen::PlayStep(int n)
{
    const QString file = Afname::Intro::stepFile(m_layout.prefix, n);
    ButtonOT->setEnabled(false);
    ButtonIO->setEnabled(false);
    for (int k = 1; k < n; ++k) {
        speaker(k)->setEnabled(false);
        caption(k)->setEnabled(false);
    }
    // A recording that cannot be opened leaves the player closed, which the
    // step timer takes as finished: the buttons come back within a second.
    m_player->setFileName(AudioFolder + file);
    m_player->open();
    m_player->play();
}

void InstructionScreen::TimerInt(int n)
{
    if (n < 1 || n > 5) {
        Timer->stop();
        return;
    }
    if (!m_player->isStopped())
        return;
    showPicture(speaker(n), QStringLiteral("BtnSpkOff.gif"));
    for (int k = 1; k <= n; ++k) {
        speaker(k)->setEnabled(true);
        caption(k)->setEnabled(true);
    }
    if (n < 5) {
        setUsable(speaker(n + 1), true, true);
        caption(n + 1)->setEnabled(true);
    } else {
        for (int k = 1; k <= 5; ++k) {
            setUsable(speaker(k), true, true);
            setUsable(caption(k), true, true);
        }
        if (FreshStart == 1) {
            ButtonIO->loadPicture(QStringLiteral("BtnSTred.gif"));
            InstructionHeard = 1;
        } else {
            ButtonIO->loadPicture(QStringLiteral("BtnTHred.gif"));
        }
    }
    ButtonOT->setEnabled(true);
    ButtonIO->setEnabled(true);
    Timer->stop();
}

void InstructionScreen::DoorgaanClick()
{
    LatencyAction = 2;
    forms().KSPMAINForm->PlayClickSound();
    ButtonIO->setEnabled(false);
    if (FreshStart != 1)
        ButtonIO->loadPicture(QStringLiteral("BtnTHon.gif"));
    else if (InstructionHeard == 1)
        ButtonIO->loadPicture(QStringLiteral("BtnSTon.gif"));
    else
        ButtonIO->loadPicture(QStringLiteral("BtnIOon.gif"));
    ButtonOT->setEnabled(false);
    ButtonIO->setEnabled(false);
    if (m_layout.continuePreparesPhase)
        prepareTestPhase();
    m_latency->call();
}

void InstructionScreen::OnderbrekenClick()
{
    if (m_layout.interruptEndsFreshStart)
        FreshStart = 0;
    LatencyAction = 1;
    forms().KSPMAINForm->PlayClickSound();
    ButtonOT->loadPicture(QStringLiteral("BtnOTon.gif"));
    ButtonOT->setEnabled(false);
    ButtonIO->setEnabled(false);
    TKSPinvoer *invoer = forms().KSPinvoer;
    setUsable(invoer->ButtonST, false, false);
    setUsable(invoer->ButtonContin, true, true);
    invoer->ButtonContin->loadPicture(QStringLiteral("BtnTHred.gif"));
    invoer->ButtonNP->setEnabled(true);
    forms().KSPMAINForm->KSPMainInitialize();
    m_latency->call();
}

void InstructionScreen::LatencyStep()
{
    m_latency->call();
}

void InstructionScreen::act()
{
    switch (LatencyAction) {
    case 1:
        closeClickPlayer();
        m_player->close();
        Close();
        break;
    case 2:
        closeClickPlayer();
        m_player->close();
        showTestPhase();
        break;
    default:
        break;
    }
}
