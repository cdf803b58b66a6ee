/*
 * Ends an administration by leading the user first to the report and then back to the main menu.
 * Each showing starts in the state set by resetCompletion(), where the report is the only choice.
 * openReport() asks for the report through a signal, and offerWayBack() must be called afterwards
 * to make the main menu and exit buttons usable. The way to the main menu runs in two steps:
 * goToMainMenu() announces the press and calls the latency, whose action act() then closes the
 * screen.
 */
#include "app/CompletionScreen.h"

#include "shell/Latency.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ProgramServices.h"
#include "shell/ui/ScreenStyle.h"

CompletionScreen::CompletionScreen() : KspScreen(QStringLiteral("completion"))
{
    fade()->alphaStep = 250;
    fade()->maxAlpha = 255;
    fade()->setActive(true);
    guarded([this] { loadBackground(QStringLiteral("bgFinish.jpg")); });

    m_heading = ScreenStyle::caption(this, QStringLiteral("heading"), QStringLiteral("TESTFASE COMPLEET"),
                                     {88, 141, 603, 44}, 37, Qt::white, Qt::AlignCenter);
    m_hint = ScreenStyle::caption(this, QStringLiteral("hint"), QString(), {24, 219, 744, 23}, 21,
                                  ScreenStyle::Yellow, Qt::AlignCenter);
    m_mainMenuHint = ScreenStyle::caption(this, QStringLiteral("mainMenuHint"),
                                          QStringLiteral("of keer terug naar het hoofdmenu."),
                                          {88, 248, 603, 33}, 21, ScreenStyle::Yellow, Qt::AlignCenter);

    // The connection copies the handler pointer, because the click comes long after this helper
    // has returned.
    auto button = [this](const QString &name, QRect geometry, void (CompletionScreen::*handler)()) {
        auto *b = new ImageButton(this, name, geometry);
        connect(b, &ImageButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    m_mainMenuButton =
        button(QStringLiteral("mainMenuButton"), {134, 429, 209, 130}, &CompletionScreen::goToMainMenu);
    m_reportButton =
        button(QStringLiteral("reportButton"), {452, 429, 209, 130}, &CompletionScreen::openReport);
    m_exitButton = button(QStringLiteral("exitButton"), {744, 14, 40, 40}, &CompletionScreen::quitProgram);
    m_exitButton->setToolTip(QStringLiteral("Programma sluiten"));
    guarded([this] { m_exitButton->setLook(ButtonLook::Exit); });

    m_latency = new Latency(this);
    m_latency->setAction([this] { guarded([this] { act(); }); });
}

void CompletionScreen::onShow()
{
    fade()->setActive(true);
    resetCompletion();
}

void CompletionScreen::resetCompletion()
{
    // The main menu stays out of reach until offerWayBack() enables it.
    m_mainMenuButton->setEnabled(false);
    m_mainMenuButton->setLook(ButtonLook::MainMenu);
    m_reportButton->setEnabled(true);
    m_reportButton->setLook(ButtonLook::Report);
    m_exitButton->hide();
    m_heading->setText(QStringLiteral("TESTFASE COMPLEET"));
    m_hint->setText(QStringLiteral("Klik op 'TESTRAPPORT' voor een resultatenoverzicht."));
    m_mainMenuHint->hide();
}

void CompletionScreen::showReportOpened()
{
    m_reportButton->setLook(ButtonLook::Report);
    m_heading->setText(QStringLiteral("KLAAR!"));
    m_hint->setText(QStringLiteral("Kies 'TESTRAPPORT' om een rapport te printen."));
    m_mainMenuHint->show();
}

void CompletionScreen::openReport()
{
    programServices().playClickSound();
    // When the report is opened a second time, offerWayBack() has already enabled this button; it
    // is withdrawn until the report has closed again.
    m_mainMenuButton->setEnabled(false);
    m_reportButton->setLook(ButtonLook::ReportPressed);
    showReportOpened();
    emit reportRequested();
}

void CompletionScreen::offerWayBack()
{
    m_mainMenuButton->setEnabled(true);
    m_exitButton->setVisible(true);
}

void CompletionScreen::goToMainMenu()
{
    m_mainMenuPending = true;
    programServices().playClickSound();
    // Keeps the report from being opened while the latency still has to run.
    m_reportButton->setEnabled(false);
    m_mainMenuButton->setLook(ButtonLook::MainMenuPressed);
    emit mainMenuPressed();
    m_latency->call();
}

void CompletionScreen::stepLatency()
{
    m_latency->call();
}

void CompletionScreen::act()
{
    if (!m_mainMenuPending)
        return;
    // Listeners hear of the request while this screen still has its state; the modal result, the
    // reset and the closing come after.
    emit mainMenuRequested();
    // Every showing of the administration now ends, innermost first, and the
    // main menu is on top again.
    setModalResult(ModalResult::Cancel);
    resetCompletion();
    closeScreen();
}

// Only passes the press on: no modal result is set and the screen stays as it is, so the listener
// decides what happens.
void CompletionScreen::quitProgram()
{
    emit quitPressed();
}
