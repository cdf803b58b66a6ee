#include "shell/ui/TKSPkeuze.h"

#include "participant/Testfase.h"
#include "participant/ui/TKSPinvoer.h"
#include "shell/Latency.h"
#include "shell/Paths.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/Forms.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenPictures.h"
#include "shell/ui/TAlphaShowHide.h"
#include "shell/ui/TKSPMAINForm.h"

TKSPkeuze::TKSPkeuze() : KspScreen(QStringLiteral("KSPkeuze"))
{
    fade()->DeltaAlpha = 180;
    fade()->MaxAlpha = 255;
    fade()->setActive(true);
    guarded([this] { loadBackground(QStringLiteral("bgKeuze.jpg")); });
    // The question with two arrows down to the buttons, one picture.
    Keuzetekst = new QLabel(this);
    Keuzetekst->setObjectName(QStringLiteral("Keuzetekst"));
    Keuzetekst->setGeometry(168, 134, 443, 190);
    Keuzetekst->setAccessibleName(QStringLiteral("Welke test wilt u afnemen?"));
    guarded([this] {
        Keuzetekst->setPixmap(ScreenPictures::load(Folders::Graphics, QStringLiteral("Keuzetekst.png")).pixmap());
    });

    auto button = [this](const QString &name, QRect geometry, void (TKSPkeuze::*handler)()) {
        auto *b = new ImageButton(this, name, geometry);
        connect(b, &ImageButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    ButtonFW = button(QStringLiteral("ButtonFW"), {134, 429, 209, 130}, &TKSPkeuze::FWExecute);
    ButtonFV = button(QStringLiteral("ButtonFV"), {452, 429, 209, 130}, &TKSPkeuze::FVExecute);
    ButtonExit = button(QStringLiteral("ButtonExit"), {744, 14, 40, 40}, &TKSPkeuze::PrevPage);
    ButtonExit->setToolTip(QStringLiteral("Ga terug"));
    guarded([this] { ButtonExit->loadPicture(QStringLiteral("BtnTerug.gif")); });

    m_latency = new Latency(this);
    m_latency->setAction([this] { guarded([this] { act(); }); });
}

void TKSPkeuze::FormShow()
{
    fade()->setActive(true);
    InitChoice();
}

void TKSPkeuze::InitChoice()
{
    // The screen is on the stack whenever this runs, so it is visible already.
    fade()->setActive(true);
    m_latency->reset();
    ButtonFV->loadPicture(QStringLiteral("BtnFVoff.gif"));
    ButtonFW->loadPicture(QStringLiteral("BtnFWoff.gif"));
    ButtonFV->setEnabled(true);
    ButtonFW->setEnabled(true);
}

void TKSPkeuze::FVExecute()
{
    choose(Participant::Subtest::FV, ButtonFV, QStringLiteral("BtnFVon.gif"));
}

void TKSPkeuze::FWExecute()
{
    choose(Participant::Subtest::FW, ButtonFW, QStringLiteral("BtnFWon.gif"));
}

void TKSPkeuze::choose(Participant::Subtest subtest, ImageButton *pressed, const QString &picture)
{
    ChosenSubtest = subtest == Participant::Subtest::FV ? 1 : 2;
    forms().KSPinvoer->admin().Testfase = Testfase::chosen(subtest);
    forms().KSPMAINForm->PlayClickSound();
    pressed->loadPicture(picture);
    ButtonFV->setEnabled(false);
    ButtonFW->setEnabled(false);
    m_latency->call();
}

void TKSPkeuze::LatencyStep()
{
    m_latency->call();
}

void TKSPkeuze::act()
{
    InitChoice();
    // Switched off so that it does not fade out when its showing ends.
    fade()->setActive(false);
    // This showing ends only once the entry screen's showing above it has ended.
    setModalResult(mrCancel);
    Close();
    forms().KSPinvoer->ShowModal();
}

void TKSPkeuze::PrevPage()
{
    // A choice still waiting for its latency would open the entry screen over the menu.
    m_latency->timer()->stop();
    forms().KSPMAINForm->PlayClickSound();
    InitChoice();
    forms().KSPMAINForm->KSPMainInitialize();
    setModalResult(mrCancel);
}
