#include "administration/ui/TFVtfase.h"

#include "administration/ItemTime.h"
#include "administration/PhaseTexts.h"
#include "administration/TChronometre.h"
#include "administration/ui/ScreenParts.h"
#include "administration/ui/TFVin.h"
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
#include "shell/ui/TFVaft.h"
#include "shell/ui/TKSPMAINForm.h"
#include "shell/ui/TKSPfinish.h"

#include <QKeyEvent>
#include <QTimer>

using namespace ScreenParts;

namespace
{
// Before the entry screen exists (start-up creates it later) the phase keeps its own number.
int fallbackItemNr = 1;
} // namespace

TFVtfase::TFVtfase() : KspScreen(QStringLiteral("FVtfase"))
{
    fade()->DeltaAlpha = 250;
    fade()->MaxAlpha = 255;
    fade()->setActive(true);
    guarded([this] { loadBackground(QStringLiteral("bgFase.jpg")); });
    title(this, QStringLiteral("Foneemverwisseling"));

    auto button = [this](const QString &name, QRect geometry, void (TFVtfase::*handler)()) {
        auto *b = new ImageButton(this, name, geometry);
        connect(b, &ImageButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    auto caption = [this](const QString &name, const QString &text, QRect geometry,
                          void (TFVtfase::*handler)()) {
        ClickLabel *label = yellowCaption(this, name, text, geometry);
        connect(label, &ClickLabel::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return label;
    };
    ButtonItem = button(QStringLiteral("ButtonItem"), {275, 134, 40, 40}, &TFVtfase::ItemClick);
    Label1 = caption(QStringLiteral("Label1"), Afname::Fv::itemCaption(1), {351, 139, 240, 27},
                     &TFVtfase::ItemClick);
    ButtonStptime = button(QStringLiteral("ButtonStptime"), {300, 197, 191, 108}, &TFVtfase::StopTimerClick);
    GoedBt = button(QStringLiteral("GoedBt"), {292, 320, 40, 40}, &TFVtfase::GoedBtClick);
    Label2 =
        caption(QStringLiteral("Label2"), QStringLiteral("Goed"), {338, 327, 86, 28}, &TFVtfase::GoedBtClick);
    FoutBt = button(QStringLiteral("FoutBt"), {419, 320, 40, 40}, &TFVtfase::FoutBtClick);
    Label3 =
        caption(QStringLiteral("Label3"), QStringLiteral("Fout"), {465, 327, 74, 28}, &TFVtfase::FoutBtClick);
    Label4 = ScreenStyle::caption(this, QStringLiteral("Label4"), QString(), {489, 326, 209, 40}, 27,
                                  Qt::white, Qt::AlignLeft | Qt::AlignVCenter, false);
    Label4->hide();
    ButtonOT = button(QStringLiteral("ButtonOT"), {290, 428, 209, 130}, &TFVtfase::OnderbrekenClick);
    ButtonFinish = button(QStringLiteral("ButtonFinish"), {290, 429, 209, 130}, &TFVtfase::FVvoltooien);
    setUsable(ButtonFinish, false, false);
    setUsable(GoedBt, false, false);
    setUsable(FoutBt, false, false);
    setUsable(Label2, false, false);
    setUsable(Label3, false, false);
    ButtonStptime->setEnabled(false);
    guarded([this] {
        ButtonItem->loadPicture(QStringLiteral("BtnSpkOff.gif"));
        GoedBt->loadPicture(QStringLiteral("BtnGoed.gif"));
        FoutBt->loadPicture(QStringLiteral("BtnFout.gif"));
        ButtonOT->loadPicture(QStringLiteral("BtnOToff.gif"));
        ButtonStptime->loadPicture(QStringLiteral("BtnTIMERoff.gif"));
        ButtonFinish->loadPicture(QStringLiteral("BtnFINred.gif"));
    });

    AudioFolder = Paths::join(ProgramFiles::programFolder(), Folders::AudioFV) + u'/';
    Stimuli = Afname::Fv::stimuli();
    m_mp2 = makePlayer();
    Chrono1 = new TChronometre(this);
    Chrono1->ChronoOn = false;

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

TFVtfase::~TFVtfase() = default;

int &TFVtfase::ItemNr()
{
    return forms().KSPinvoer ? forms().KSPinvoer->admin().ItemNrFV : fallbackItemNr;
}

void TFVtfase::FormShow()
{
    fade()->setActive(true);
    ItemCount = Afname::Fv::ItemCount;
    AudioFolder = Paths::join(ProgramFiles::programFolder(), Folders::AudioFV) + u'/';
    InitFase();
    Stimuli = Afname::Fv::stimuli();
}

void TFVtfase::InitFase()
{
    OnKeyPress = &TFVtfase::ItemKeyPress;
    Label1->setText(Afname::Fv::itemCaption(ItemNr()));
    Timer1->setInterval(100);
    if (!Timer1->isActive())
        Timer1->start();
    ItemState = 0;
    // A poll between a recording's end and this reset must not start the
    // stopwatch of the next administration.
    PrevState = 0;
    Chrono1->Reset();
    Label4->hide();
    setUsable(ButtonStptime, false, true);
    showPicture(ButtonStptime, QStringLiteral("BtnTIMERoff.gif"));
    for (QWidget *w : {static_cast<QWidget *>(GoedBt), static_cast<QWidget *>(FoutBt),
                       static_cast<QWidget *>(Label2), static_cast<QWidget *>(Label3)})
        setUsable(w, false, false);
    setUsable(ButtonItem, true, true);
    setUsable(Label1, true, true);
    showPicture(ButtonItem, QStringLiteral("BtnSpkOff.gif"));
    setUsable(ButtonOT, true, true);
    showPicture(ButtonFinish, QStringLiteral("BtnFINred.gif"));
    setUsable(ButtonFinish, false, false);
}

void TFVtfase::ItemClick()
{
    forms().KSPMAINForm->PlayClickSound();
    ZegTekst(ItemNr());
    ButtonOT->setEnabled(false); // an interrupt only between items
}

void TFVtfase::ZegTekst(int n)
{
    m_mp2->setFileName(AudioFolder + Afname::Fv::itemFile(n));
    m_mp2->open();
    m_mp2->play();
    if (m_mp2->isStopped())
        m_mp2->close();
    ItemState = 1;
    StopOnce = false;
}

void TFVtfase::Timer1Timer()
{
    if (m_mp2->isStopped()) {
        if (PrevState == 1)
            ItemState = 2;
        PrevState = ItemState;
    }
    switch (ItemState) {
    case 1:
        ButtonItem->setEnabled(false);
        Label1->setEnabled(false);
        showPicture(ButtonItem, QStringLiteral("BtnSpkOn.gif"));
        break;
    case 2: {
        Chrono1->Start();
        double seconds = 0;
        try {
            seconds = Afname::answerSeconds(*Chrono1);
        } catch (const KspError &e) {
            timeAgain(e.message());
            return;
        }
        Label4->setText(Afname::runningTimeText(seconds));
        Label4->show();
        ButtonStptime->setEnabled(true);
        showPicture(ButtonStptime, QStringLiteral("BtnSTPred.gif"));
        OnKeyPress = &TFVtfase::TimerKeyPress;
        showPicture(ButtonItem, QStringLiteral("BtnSpkOff.gif"));
        break;
    }
    case 3:
        ButtonStptime->setEnabled(false);
        break;
    default:
        break;
    }
}

void TFVtfase::StopTimerClick()
{
    Chrono1->Stop();
    double seconds = 0;
    try {
        seconds = Afname::answerSeconds(*Chrono1);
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
                       static_cast<QWidget *>(Label2), static_cast<QWidget *>(Label3)})
        setUsable(w, true, true);
    OnKeyPress = &TFVtfase::GoedFoutPress;
    Label4->hide();
    // A second stop of the same item (two quick clicks before the next poll)
    // still names that item, not the one after it.
    const int stopped = StopOnce ? ItemNr() - 1 : ItemNr();
    forms().KSPinvoer->admin().ELaatsteFV = Afname::Fv::lastItemText(stopped);
    if (!StopOnce) {
        ++ItemNr();
        StopOnce = true;
    }
    playStopSound();
}

void TFVtfase::playStopSound()
{
    guarded([this] {
        m_mp2->setFileName(ProgramFiles::existingFile(Folders::Audio, QStringLiteral("Tstop.wav")));
        m_mp2->open();
        m_mp2->play();
        if (m_mp2->isStopped())
            m_mp2->close();
    });
}

void TFVtfase::timeAgain(const QString &why)
{
    // The item goes back to ready: the leader plays it again and it is timed afresh.
    Chrono1->Reset();
    ItemState = 0;
    PrevState = 0;
    Label4->hide();
    ButtonStptime->setEnabled(false);
    showPicture(ButtonStptime, QStringLiteral("BtnTIMERoff.gif"));
    for (QWidget *w : {static_cast<QWidget *>(GoedBt), static_cast<QWidget *>(FoutBt),
                       static_cast<QWidget *>(Label2), static_cast<QWidget *>(Label3)})
        setUsable(w, false, false);
    Label1->setText(Afname::Fv::itemCaption(ItemNr()));
    setUsable(ButtonItem, true, true);
    setUsable(Label1, true, true);
    showPicture(ButtonItem, QStringLiteral("BtnSpkOff.gif"));
    ButtonOT->setEnabled(true);
    OnKeyPress = &TFVtfase::ItemKeyPress;
    prompts().message(why, MessageKind::Warning);
}

void TFVtfase::RGscoreClick(bool goed)
{
    ButtonOT->setEnabled(true);
    for (QWidget *w : {static_cast<QWidget *>(GoedBt), static_cast<QWidget *>(FoutBt),
                       static_cast<QWidget *>(Label2), static_cast<QWidget *>(Label3)})
        setUsable(w, false, false);
    Participant::Administration &admin = forms().KSPinvoer->admin();
    const int row = ItemNr() - 2;
    if (row < 0 || row >= int(admin.SGRscoreFV.size()))
        throw KspError(QStringLiteral("Er is geen gestopt item om te scoren."));
    admin.SGRscoreFV[row] = {ItemTime, goed ? QStringLiteral("1") : QStringLiteral("0")};
    ButtonStptime->setEnabled(false);
    if (ItemNr() > ItemCount) {
        setUsable(ButtonItem, false, false);
        Label1->hide();
        ButtonStptime->hide();
        setUsable(ButtonOT, false, false);
        setUsable(ButtonFinish, true, true);
        // Only finishing is left; a stray key must not change the last score.
        OnKeyPress = nullptr;
    } else {
        Label1->setText(Afname::Fv::itemCaption(ItemNr()));
        ButtonItem->setEnabled(true);
        Label1->setEnabled(true);
        OnKeyPress = &TFVtfase::ItemKeyPress;
        showPicture(ButtonStptime, QStringLiteral("BtnTIMERoff.gif"));
    }
}

void TFVtfase::GoedBtClick()
{
    forms().KSPinvoer->PlayClickSound();
    RGscoreClick(true);
}

void TFVtfase::FoutBtClick()
{
    forms().KSPinvoer->PlayClickSound();
    RGscoreClick(false);
}

void TFVtfase::ItemKeyPress(QChar key)
{
    if (key == u' ' && ButtonItem->isEnabled())
        ItemClick();
}

void TFVtfase::TimerKeyPress(QChar key)
{
    if (key == u' ' && ButtonStptime->isEnabled())
        StopTimerClick();
}

void TFVtfase::GoedFoutPress(QChar key)
{
    if (key == u'g')
        GoedBtClick();
    else if (key == u'f')
        FoutBtClick();
}

void TFVtfase::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (text.size() != 1 || !OnKeyPress) {
        KspScreen::keyPressEvent(event);
        return;
    }
    const KeyHandler handler = OnKeyPress;
    guarded([this, handler, key = text.at(0)] { (this->*handler)(key); });
}

void TFVtfase::OnderbrekenClick()
{
    LatencyAction = 1;
    forms().KSPMAINForm->PlayClickSound();
    showPicture(ButtonOT, QStringLiteral("BtnOTon.gif"));
    ButtonOT->setEnabled(false);
    m_latency->call();

    TFVin *intro = forms().FVin;
    intro->FreshStart = 0;
    intro->ButtonOT->setEnabled(true);
    intro->ButtonIO->setEnabled(true);
    intro->ButtonIO->loadPicture(QStringLiteral("BtnTHred.gif"));
    TKSPinvoer *invoer = forms().KSPinvoer;
    setUsable(invoer->ButtonST, false, false);
    setUsable(invoer->ButtonContin, true, true);
    invoer->ButtonNP->setEnabled(true);
}

void TFVtfase::FVvoltooien()
{
    LatencyAction = 2;
    forms().KSPMAINForm->PlayClickSound();
    showPicture(ButtonFinish, QStringLiteral("BtnFINon.gif"));
    Participant::Administration &admin = forms().KSPinvoer->admin();
    admin.Testfase = Testfase::afterFinish(Participant::Subtest::FV, admin.Testfase);
    m_latency->call();
}

void TFVtfase::LatencyStep()
{
    m_latency->call();
}

void TFVtfase::act()
{
    switch (LatencyAction) {
    case 1:
        closeClickPlayer();
        m_mp2->close();
        Close();
        break;
    case 2: {
        showPicture(ButtonFinish, QStringLiteral("BtnFINoff.gif"));
        // The entry screen ends once the screens shown above it have ended.
        forms().KSPinvoer->Close();
        closeClickPlayer();
        m_mp2->close();
        const bool toCompletion = OtherSubtestDone;
        forms().KSPinvoer->Opslaan1Click([toCompletion] {
            if (toCompletion)
                forms().KSPfinish->ShowModal();
            else
                forms().FVaft->ShowModal();
        });
        break;
    }
    default:
        break;
    }
}
