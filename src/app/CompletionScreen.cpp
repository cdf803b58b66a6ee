#include "app/CompletionScreen.h"

#include "testphase/ui/FvInstructionScreen.h"
#include "testphase/ui/FvTestScreen.h"
#include "testphase/ui/FwInstructionScreen.h"
#include "testphase/ui/FwTestScreen.h"
#include "app/AfterFvPrompt.h"
#include "app/AfterFwPrompt.h"
#include "app/MainMenuScreen.h"
#include "app/ScreenRegistry.h"
#include "app/SubtestChoiceScreen.h"
#include "participant/AdministrationState.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "report/ui/ReportPreviewScreen.h"
#include "shell/Latency.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ImageButton.h"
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
    guarded([this] { m_exitButton->loadPicture(QStringLiteral("BtnExit.gif")); });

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
    m_mainMenuButton->setEnabled(false);
    m_mainMenuButton->loadPicture(QStringLiteral("BtnHMoff.gif"));
    m_reportButton->setEnabled(true);
    m_reportButton->loadPicture(QStringLiteral("BtnTRoff.gif"));
    m_exitButton->hide();
    m_heading->setText(QStringLiteral("TESTFASE COMPLEET"));
    m_hint->setText(QStringLiteral("Klik op 'TESTRAPPORT' voor een resultatenoverzicht."));
    m_mainMenuHint->hide();
}

void CompletionScreen::showReportOpened()
{
    m_reportButton->loadPicture(QStringLiteral("BtnTRoff.gif"));
    m_heading->setText(QStringLiteral("KLAAR!"));
    m_hint->setText(QStringLiteral("Kies 'TESTRAPPORT' om een rapport te printen."));
    m_mainMenuHint->show();
}

void CompletionScreen::openReport()
{
    ScreenRegistry &f = screens();
    f.mainMenu->playClickSound();
    f.fvTest->hideScreen();
    f.fwTest->hideScreen();
    Participant::Administration &admin = f.entry->admin();
    admin.state = Participant::stateAfterReportOpened(admin.state);
    m_mainMenuButton->setEnabled(false);
    m_reportButton->loadPicture(QStringLiteral("BtnTRon.gif"));
    showReportOpened();
    // However the report closes, the way back to the main menu opens.
    f.reportPreview->showModal([this](ModalResult) { offerWayBack(); });
}

void CompletionScreen::offerWayBack()
{
    m_mainMenuButton->setEnabled(true);
    m_exitButton->setVisible(true);
}

void CompletionScreen::goToMainMenu()
{
    m_pendingAction = 1;
    screens().mainMenu->playClickSound();
    m_reportButton->setEnabled(false);
    m_mainMenuButton->loadPicture(QStringLiteral("BtnHMon.gif"));
    screens().reportPreview->prepareWindow();
    m_latency->call();
}

void CompletionScreen::stepLatency()
{
    m_latency->call();
}

void CompletionScreen::act()
{
    if (m_pendingAction != 1)
        return;
    ScreenRegistry &f = screens();
    for (KspScreen *screen :
         {static_cast<KspScreen *>(f.fvTest), static_cast<KspScreen *>(f.fwTest),
          static_cast<KspScreen *>(f.fvInstruction), static_cast<KspScreen *>(f.fwInstruction)}) {
        screen->setModalResult(ModalResult::Cancel);
        screen->closeScreen();
    }
    for (KspScreen *prompt : {static_cast<KspScreen *>(f.afterFv), static_cast<KspScreen *>(f.afterFw)}) {
        prompt->setModalResult(ModalResult::Cancel);
        prompt->hideScreen();
        prompt->closeScreen();
    }
    f.entry->setModalResult(ModalResult::Cancel);
    f.entry->closeScreen();
    f.entry->releaseAdministration();
    f.mainMenu->reset();
    // Every showing of the administration now ends, innermost first, and the
    // main menu is on top again.
    setModalResult(ModalResult::Cancel);
    resetCompletion();
    closeScreen();
}

void CompletionScreen::quitProgram()
{
    ScreenRegistry &f = screens();
    for (KspScreen *screen :
         {static_cast<KspScreen *>(f.afterFv), static_cast<KspScreen *>(f.afterFw),
          static_cast<KspScreen *>(f.fvInstruction), static_cast<KspScreen *>(f.fwInstruction),
          static_cast<KspScreen *>(f.entry), static_cast<KspScreen *>(f.subtestChoice)})
        screen->hideScreen();
    f.mainMenu->askAndQuit();
}
