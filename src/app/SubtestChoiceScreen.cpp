#include "app/SubtestChoiceScreen.h"

#include "shell/Latency.h"
#include "shell/Paths.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ProgramServices.h"
#include "shell/ui/ScreenPictures.h"

SubtestChoiceScreen::SubtestChoiceScreen() : KspScreen(QStringLiteral("subtestChoice"))
{
    fade()->alphaStep = 180;
    fade()->maxAlpha = 255;
    fade()->setActive(true);
    guarded([this] { loadBackground(QStringLiteral("bgKeuze.jpg")); });
    // The m_question with two arrows down to the buttons, one picture.
    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("question"));
    m_question->setGeometry(168, 134, 443, 190);
    m_question->setAccessibleName(QStringLiteral("Welke test wilt u afnemen?"));
    guarded([this] {
        m_question->setPixmap(
            ScreenPictures::load(Folders::Graphics, QStringLiteral("Keuzetekst.png")).pixmap());
    });

    auto button = [this](const QString &name, QRect geometry, void (SubtestChoiceScreen::*handler)()) {
        auto *b = new ImageButton(this, name, geometry);
        connect(b, &ImageButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    m_fwButton = button(QStringLiteral("fwButton"), {134, 429, 209, 130}, &SubtestChoiceScreen::chooseFw);
    m_fvButton = button(QStringLiteral("fvButton"), {452, 429, 209, 130}, &SubtestChoiceScreen::chooseFv);
    m_exitButton = button(QStringLiteral("exitButton"), {744, 14, 40, 40}, &SubtestChoiceScreen::goBack);
    m_exitButton->setToolTip(QStringLiteral("Ga terug"));
    guarded([this] { m_exitButton->setLook(ButtonLook::Back); });

    m_latency = new Latency(this);
    m_latency->setAction([this] { guarded([this] { act(); }); });
}

void SubtestChoiceScreen::onShow()
{
    fade()->setActive(true);
    resetChoice();
}

void SubtestChoiceScreen::resetChoice()
{
    // The screen is on the stack whenever this runs, so it is visible already.
    fade()->setActive(true);
    m_latency->reset();
    m_fvButton->setLook(ButtonLook::PhonemeExchange);
    m_fwButton->setLook(ButtonLook::PhonemeDeletion);
    m_fvButton->setEnabled(true);
    m_fwButton->setEnabled(true);
}

void SubtestChoiceScreen::chooseFv()
{
    choose(Participant::Subtest::FV, m_fvButton, ButtonLook::PhonemeExchangePressed);
}

void SubtestChoiceScreen::chooseFw()
{
    choose(Participant::Subtest::FW, m_fwButton, ButtonLook::PhonemeDeletionPressed);
}

void SubtestChoiceScreen::choose(Participant::Subtest subtest, ImageButton *pressed, ButtonLook pressedLook)
{
    m_chosenSubtest = subtest;
    emit subtestPressed(subtest);
    programServices().playClickSound();
    pressed->setLook(pressedLook);
    m_fvButton->setEnabled(false);
    m_fwButton->setEnabled(false);
    m_latency->call();
}

void SubtestChoiceScreen::stepLatency()
{
    m_latency->call();
}

void SubtestChoiceScreen::act()
{
    resetChoice();
    // Switched off so that it does not fade out when its showing ends.
    fade()->setActive(false);
    // This showing ends only once the entry screen's showing above it has ended.
    setModalResult(ModalResult::Cancel);
    closeScreen();
    emit subtestChosen(*m_chosenSubtest);
}

void SubtestChoiceScreen::goBack()
{
    // A choice still waiting for its latency would open the entry screen over the menu.
    m_latency->timer()->stop();
    programServices().playClickSound();
    resetChoice();
    emit left();
    setModalResult(ModalResult::Cancel);
}
