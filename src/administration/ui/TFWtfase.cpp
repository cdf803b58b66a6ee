#include "administration/ui/TFWtfase.h"

#include "administration/ItemTime.h"
#include "administration/PhaseTexts.h"
#include "administration/TChronometre.h"
#include "administration/ui/ScreenParts.h"
#include "administration/ui/TFWin.h"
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
#include "shell/ui/TFWaft.h"
#include "shell/ui/TKSPMAINForm.h"
#include "shell/ui/TKSPfinish.h"

#include <QKeyEvent>
#include <QTimer>

using namespace ScreenParts;

namespace
{
// Start-up creates this screen before the entry screen that holds the entry number.
int fallbackItemNr = 1;
} // namespace

TFWtfase::TFWtfase() : KspScreen(QStringLiteral("FWtfase"))
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
    fade()->setActive(true);
    guarded([this] { loadBackground(QStringLiteral("bgFase.jpg")); });
    title(this, QStringLiteral("Foneemweglating"));

    auto button = [this](const QString &name, QRect geometry, void (TFWtfase::*handler)()) {
        auto *b = new ImageButton(this, name, geometry);
        connect(b, &ImageButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    auto caption = [this](const QString &name, const QString &text, QRect geometry,
                          void (TFWtfase::*handler)()) {
        ClickLabel *label = yellowCaption(this, name, text, geometry);
        connect(label, &ClickLabel::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return label;
    };
    BtnA = button(QStringLiteral("BtnA"), {269, 116, 40, 40}, &TFWtfase::BtnAClick);
    Label1 = caption(QStringLiteral("Label1"), Afname::Fw::partCaption(1, 'a'), {331, 121, 250, 28},
                     &TFWtfase::BtnAClick);
    BtnB = button(QStringLiteral("BtnB"), {269, 158, 40, 40}, &TFWtfase::BtnBClick);
    Label2 = caption(QStringLiteral("Label2"), Afname::Fw::partCaption(1, 'b'), {331, 162, 250, 28},
                     &TFWtfase::BtnBClick);
    ButtonStptime = button(QStringLiteral("ButtonStptime"), {300, 212, 191, 108}, &TFWtfase::StopTimerClick);
    GoedBt = button(QStringLiteral("GoedBt"), {269, 330, 40, 40}, &TFWtfase::GoedBtClick);
    Label4 =
        caption(QStringLiteral("Label4"), QStringLiteral("Goed"), {315, 334, 86, 28}, &TFWtfase::GoedBtClick);
    FoutBt = button(QStringLiteral("FoutBt"), {418, 330, 40, 40}, &TFWtfase::FoutBtClick);
    Label3 =
        caption(QStringLiteral("Label3"), QStringLiteral("Fout"), {464, 334, 74, 28}, &TFWtfase::FoutBtClick);
    Label5 = ScreenStyle::caption(this, QStringLiteral("Label5"), QString(), {492, 330, 209, 40}, 27,
                                  Qt::white, Qt::AlignLeft | Qt::AlignVCenter, false);
    Label5->hide();
    ButtonOT = button(QStringLiteral("ButtonOT"), {290, 429, 209, 130}, &TFWtfase::OnderbrekenClick);
    ButtonFinish = button(QStringLiteral("ButtonFinish"), {290, 429, 209, 130}, &TFWtfase::FWvoltooien);
    for (QWidget *w :
         {static_cast<QWidget *>(ButtonFinish), static_cast<QWidget *>(GoedBt),
          static_cast<QWidget *>(FoutBt), static_cast<QWidget *>(Label4), static_cast<QWidget *>(Label3)})
        setUsable(w, false, false);
    BtnB->setEnabled(false);
    Label2->setEnabled(false);
    ButtonStptime->setEnabled(false);
    guarded([this] {
        BtnA->loadPicture(QStringLiteral("BtnSpkOff.gif"));
        BtnB->loadPicture(QStringLiteral("BtnSpkOff.gif"));
        GoedBt->loadPicture(QStringLiteral("BtnGoed.gif"));
        FoutBt->loadPicture(QStringLiteral("BtnFout.gif"));
        ButtonOT->loadPicture(QStringLiteral("BtnOToff.gif"));
        ButtonStptime->loadPicture(QStringLiteral("BtnTIMERoff.gif"));
        ButtonFinish->loadPicture(QStringLiteral("BtnFINred.gif"));
    });

    AudioFolder = Paths::join(ProgramFiles::programFolder(), Folders::AudioFW) + u'/';
    Descriptions = Afname::Fw::descriptions();
    m_mp1 = makePlayer();
    Chrono2 = new TChronometre(this);
    Chrono2->ChronoOn = false;

    m_latency = new Latency(this);
    m_latency->setAction([this] { guarded([this] { act(); }); });

    // The poll runs for as long as the screen exists, shown or not.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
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

TFWtfase::~TFWtfase() = default;

int &TFWtfase::ItemNr()
{
    return forms().KSPinvoer ? forms().KSPinvoer->admin().ItemNrFW : fallbackItemNr;
}

void TFWtfase::setCaptions()
{
    Label1->setText(Afname::Fw::partCaption(ItemNr(), 'a'));
    Label2->setText(Afname::Fw::partCaption(ItemNr(), 'b'));
}

void TFWtfase::FormShow()
{
    fade()->setActive(true);
    ItemCount = Afname::Fw::EntryCount;
    AudioFolder = Paths::join(ProgramFiles::programFolder(), Folders::AudioFW) + u'/';
    InitFase();
    Descriptions = Afname::Fw::descriptions();
}

void TFWtfase::InitFase()
{
    OnKeyPress = &TFWtfase::ItemKeyPress;
    setCaptions();
    Timer1->setInterval(100);
    if (!Timer1->isActive())
        Timer1->start();
    ItemState = 0;
    // Left over from an administration that ended mid-entry, these would start
    // the stopwatch or offer part b of the next one.
    PrevState = 0;
    PartAPlayed = false;
    Chrono2->Reset();
    Label5->hide();
    setUsable(ButtonStptime, false, true);
    showPicture(ButtonStptime, QStringLiteral("BtnTIMERoff.gif"));
    showPicture(ButtonFinish, QStringLiteral("BtnFINred.gif"));
    setUsable(ButtonFinish, false, false);
    setUsable(BtnA, true, true);
    showPicture(BtnA, QStringLiteral("BtnSpkOff.gif"));
    setUsable(BtnB, false, true);
    showPicture(BtnB, QStringLiteral("BtnSpkOff.gif"));
    setUsable(ButtonOT, true, true);
    for (QWidget *w : {static_cast<QWidget *>(GoedBt), static_cast<QWidget *>(FoutBt),
                       static_cast<QWidget *>(Label4), static_cast<QWidget *>(Label3)})
        setUsable(w, false, false);
    setUsable(Label1, true, true);
    setUsable(Label2, false, true);
}

void TFWtfase::BtnAClick()
{
    showPicture(BtnA, QStringLiteral("BtnSpkOn.gif"));
    Label1->setEnabled(false);
    try {
        forms().KSPMAINForm->PlayClickSound();
        ZegDeel(ItemNr(), 'a');
    } catch (...) {
        // Part a was not heard: it stays to be played.
        Label1->setEnabled(true);
        showPicture(BtnA, QStringLiteral("BtnSpkOff.gif"));
        throw;
    }
    for (QWidget *w :
         {static_cast<QWidget *>(BtnA), static_cast<QWidget *>(BtnB), static_cast<QWidget *>(Label1),
          static_cast<QWidget *>(Label2), static_cast<QWidget *>(ButtonOT)})
        w->setEnabled(false);
    StopOnce = false;
    PartAPlayed = true;
}

void TFWtfase::BtnBClick()
{
    forms().KSPMAINForm->PlayClickSound();
    ZegDeel(ItemNr(), 'b');
    for (QWidget *w :
         {static_cast<QWidget *>(ButtonOT), static_cast<QWidget *>(BtnA), static_cast<QWidget *>(BtnB),
          static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2)})
        w->setEnabled(false);
}

void TFWtfase::ZegDeel(int n, char part)
{
    m_mp1->setFileName(AudioFolder + Afname::Fw::partFile(n, part));
    m_mp1->open();
    m_mp1->play();
    if (m_mp1->isStopped())
        m_mp1->close();
    if (part == 'b')
        ItemState = 1;
}

void TFWtfase::Timer1Timer()
{
    if (m_mp1->isStopped()) {
        if (PrevState == 1)
            ItemState = 2;
        PrevState = ItemState;
        showPicture(BtnA, QStringLiteral("BtnSpkOff.gif"));
        // Part b is offered at the first poll after part a, without the two-poll wait.
        if (PartAPlayed) {
            BtnB->setEnabled(true);
            Label2->setEnabled(true);
            OnKeyPress = &TFWtfase::ItemKeyPress;
        }
    }
    switch (ItemState) {
    case 1:
        BtnB->setEnabled(false);
        Label2->setEnabled(false);
        showPicture(BtnB, QStringLiteral("BtnSpkOn.gif"));
        PartAPlayed = false;
        break;
    case 2: {
        Chrono2->Start();
        double seconds = 0;
        try {
            seconds = Afname::answerSeconds(*Chrono2);
        } catch (const KspError &e) {
            timeAgain(e.message());
            return;
        }
        Label5->setText(Afname::runningTimeText(seconds));
        Label5->show();
        ButtonStptime->setEnabled(true);
        showPicture(ButtonStptime, QStringLiteral("BtnSTPred.gif"));
        OnKeyPress = &TFWtfase::TimerKeyPress;
        m_mp1->close();
        showPicture(BtnB, QStringLiteral("BtnSpkOff.gif"));
        BtnB->setEnabled(false);
        Label2->setEnabled(false);
        break;
    }
    case 3:
        ButtonStptime->setEnabled(false);
        break;
    default:
        break;
    }
}

void TFWtfase::StopTimerClick()
{
    Chrono2->Stop();
    double seconds = 0;
    try {
        seconds = Afname::answerSeconds(*Chrono2);
    } catch (const KspError &e) {
        timeAgain(e.message());
        return;
    }
    // The time is recorded before the stop sound: a sound that cannot be
    // played must not cost the answer.
    ItemTime = Afname::itemTimeText(seconds);
    ItemState = 3;
    showPicture(ButtonStptime, QStringLiteral("BtnTGon.gif"));
    for (QWidget *w : {static_cast<QWidget *>(GoedBt), static_cast<QWidget *>(FoutBt),
                       static_cast<QWidget *>(Label4), static_cast<QWidget *>(Label3)})
        setUsable(w, true, true);
    OnKeyPress = &TFWtfase::GoedFoutPress;
    Label5->hide();
    ButtonOT->setEnabled(false);
    // A second stop of the same entry (two quick clicks before the next poll)
    // still names that entry, not the one after it.
    const int stopped = StopOnce ? ItemNr() - 1 : ItemNr();
    forms().KSPinvoer->admin().ElaatsteFW = Afname::Fw::lastItemText(stopped);
    if (!StopOnce) {
        ++ItemNr();
        StopOnce = true;
    }
    playStopSound();
}

void TFWtfase::playStopSound()
{
    guarded([this] {
        m_mp1->setFileName(ProgramFiles::existingFile(Folders::Audio, QStringLiteral("Tstop.wav")));
        m_mp1->open();
        m_mp1->play();
        if (m_mp1->isStopped())
            m_mp1->close();
    });
}

void TFWtfase::timeAgain(const QString &why)
{
    // The entry goes back to ready: the leader plays it again from part a and
    // it is timed afresh.
    Chrono2->Reset();
    ItemState = 0;
    PrevState = 0;
    PartAPlayed = false;
    Label5->hide();
    ButtonStptime->setEnabled(false);
    showPicture(ButtonStptime, QStringLiteral("BtnTIMERoff.gif"));
    for (QWidget *w : {static_cast<QWidget *>(GoedBt), static_cast<QWidget *>(FoutBt),
                       static_cast<QWidget *>(Label4), static_cast<QWidget *>(Label3)})
        setUsable(w, false, false);
    setCaptions();
    setUsable(BtnA, true, true);
    setUsable(Label1, true, true);
    showPicture(BtnA, QStringLiteral("BtnSpkOff.gif"));
    setUsable(BtnB, false, true);
    setUsable(Label2, false, true);
    showPicture(BtnB, QStringLiteral("BtnSpkOff.gif"));
    ButtonOT->setEnabled(true);
    OnKeyPress = &TFWtfase::ItemKeyPress;
    prompts().message(why, MessageKind::Warning);
}

void TFWtfase::RGscoreClick(bool goed)
{
    ButtonOT->setEnabled(true);
    for (QWidget *w : {static_cast<QWidget *>(GoedBt), static_cast<QWidget *>(FoutBt),
                       static_cast<QWidget *>(Label4), static_cast<QWidget *>(Label3)})
        setUsable(w, false, false);
    Participant::Administration &admin = forms().KSPinvoer->admin();
    const int row = ItemNr() - 2;
    if (row < 0 || row >= int(admin.SGRscoreFW.size()))
        throw KspError(QStringLiteral("Er is geen gestopt item om te scoren."));
    admin.SGRscoreFW[row] = {ItemTime, goed ? QStringLiteral("1") : QStringLiteral("0")};
    ButtonStptime->setEnabled(false);
    if (ItemNr() > ItemCount) {
        setUsable(BtnA, false, false);
        Label1->hide();
        setUsable(BtnB, false, false);
        Label2->hide();
        ButtonStptime->hide();
        setUsable(ButtonOT, false, false);
        setUsable(ButtonFinish, true, true);
        // Only finishing is left; a stray key must not change the last score.
        OnKeyPress = nullptr;
    } else {
        setCaptions();
        BtnA->setEnabled(true);
        Label1->setEnabled(true);
        OnKeyPress = &TFWtfase::ItemKeyPress;
        BtnB->setEnabled(false);
        Label2->setEnabled(false);
        showPicture(ButtonStptime, QStringLiteral("BtnTIMERoff.gif"));
    }
    ItemState = 4;
}

void TFWtfase::GoedBtClick()
{
    forms().KSPinvoer->PlayClickSound();
    RGscoreClick(true);
}

void TFWtfase::FoutBtClick()
{
    forms().KSPinvoer->PlayClickSound();
    RGscoreClick(false);
}

void TFWtfase::ItemKeyPress(QChar key)
{
    if (key != u' ')
        return;
    if (BtnA->isEnabled())
        BtnAClick();
    else if (BtnB->isEnabled())
        BtnBClick();
}

void TFWtfase::TimerKeyPress(QChar key)
{
    if (key == u' ' && ButtonStptime->isEnabled())
        StopTimerClick();
}

void TFWtfase::GoedFoutPress(QChar key)
{
    // The scoring keys click on the main menu's player, the buttons on the entry screen's.
    if (key == u'g') {
        forms().KSPMAINForm->PlayClickSound();
        RGscoreClick(true);
    } else if (key == u'f') {
        forms().KSPMAINForm->PlayClickSound();
        RGscoreClick(false);
    }
}

void TFWtfase::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (text.size() != 1 || !OnKeyPress) {
        KspScreen::keyPressEvent(event);
        return;
    }
    const KeyHandler handler = OnKeyPress;
    guarded([this, handler, key = text.at(0)] { (this->*handler)(key); });
}

void TFWtfase::OnderbrekenClick()
{
    LatencyAction = 1;
    forms().KSPMAINForm->PlayClickSound();
    showPicture(ButtonOT, QStringLiteral("BtnOTon.gif"));
    ButtonOT->setEnabled(false);
    m_latency->call();

    TFWin *intro = forms().FWin;
    intro->FreshStart = 0;
    intro->ButtonOT->setEnabled(true);
    intro->ButtonIO->setEnabled(true);
    intro->ButtonOT->loadPicture(QStringLiteral("BtnOToff.gif"));
    intro->ButtonIO->loadPicture(QStringLiteral("BtnTHred.gif"));
    TKSPinvoer *invoer = forms().KSPinvoer;
    setUsable(invoer->ButtonST, false, false);
    setUsable(invoer->ButtonContin, true, true);
    invoer->ButtonNP->setEnabled(true);
}

void TFWtfase::FWvoltooien()
{
    LatencyAction = 2;
    forms().KSPMAINForm->PlayClickSound();
    showPicture(ButtonFinish, QStringLiteral("BtnFINon.gif"));
    Participant::Administration &admin = forms().KSPinvoer->admin();
    admin.Testfase = Testfase::afterFinish(Participant::Subtest::FW, admin.Testfase);
    m_latency->call();
}

void TFWtfase::LatencyStep()
{
    m_latency->call();
}

void TFWtfase::act()
{
    switch (LatencyAction) {
    case 1:
        closeClickPlayer();
        m_mp1->close();
        Close();
        showPicture(ButtonOT, QStringLiteral("BtnOToff.gif"));
        ButtonOT->setEnabled(true);
        break;
    case 2: {
        showPicture(ButtonFinish, QStringLiteral("BtnFINoff.gif"));
        closeClickPlayer();
        m_mp1->close();
        const bool toCompletion = OtherSubtestDone;
        forms().KSPinvoer->Opslaan1Click([toCompletion] {
            if (toCompletion)
                forms().KSPfinish->ShowModal();
            else
                forms().FWaft->ShowModal();
        });
        break;
    }
    default:
        break;
    }
}
