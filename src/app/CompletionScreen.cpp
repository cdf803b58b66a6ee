#include "app/CompletionScreen.h"

#include "administration/ui/FvInstructionScreen.h"
#include "administration/ui/FvTestScreen.h"
#include "administration/ui/FwInstructionScreen.h"
#include "administration/ui/FwTestScreen.h"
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

CompletionScreen::CompletionScreen() : KspScreen(QStringLiteral("KSPfinish"))
{
    fade()->alphaStep = 250;
    fade()->maxAlpha = 255;
    fade()->setActive(true);
    guarded([this] { loadBackground(QStringLiteral("bgFinish.jpg")); });

    Label1 = ScreenStyle::caption(this, QStringLiteral("Label1"), QStringLiteral("TESTFASE COMPLEET"),
                                  {88, 141, 603, 44}, 37, Qt::white, Qt::AlignCenter);
    Label2 = ScreenStyle::caption(this, QStringLiteral("Label2"), QString(), {24, 219, 744, 23}, 21,
                                  ScreenStyle::Yellow, Qt::AlignCenter);
    Label4 = ScreenStyle::caption(this, QStringLiteral("Label4"),
                                  QStringLiteral("of keer terug naar het hoofdmenu."), {88, 248, 603, 33}, 21,
                                  ScreenStyle::Yellow, Qt::AlignCenter);

    auto button = [this](const QString &name, QRect geometry, void (CompletionScreen::*handler)()) {
        auto *b = new ImageButton(this, name, geometry);
        connect(b, &ImageButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    mainMenuButton =
        button(QStringLiteral("ButtonHM"), {134, 429, 209, 130}, &CompletionScreen::goToMainMenu);
    reportButton = button(QStringLiteral("ButtonTR"), {452, 429, 209, 130}, &CompletionScreen::openReport);
    exitButton = button(QStringLiteral("ButtonExit"), {744, 14, 40, 40}, &CompletionScreen::quitProgram);
    exitButton->setToolTip(QStringLiteral("Programma sluiten"));
    guarded([this] { exitButton->loadPicture(QStringLiteral("BtnExit.gif")); });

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
    mainMenuButton->setEnabled(false);
    mainMenuButton->loadPicture(QStringLiteral("BtnHMoff.gif"));
    reportButton->setEnabled(true);
    reportButton->loadPicture(QStringLiteral("BtnTRoff.gif"));
    exitButton->hide();
    Label1->setText(QStringLiteral("TESTFASE COMPLEET"));
    Label2->setText(QStringLiteral("Klik op 'TESTRAPPORT' voor een resultatenoverzicht."));
    Label4->hide();
}

void CompletionScreen::showReportOpened()
{
    reportButton->loadPicture(QStringLiteral("BtnTRoff.gif"));
    Label1->setText(QStringLiteral("KLAAR!"));
    Label2->setText(QStringLiteral("Kies 'TESTRAPPORT' om een rapport te printen."));
    Label4->show();
}

void CompletionScreen::openReport()
{
    ScreenRegistry &f = screens();
    f.mainMenu->playClickSound();
    f.fvTest->hideScreen();
    f.fwTest->hideScreen();
    Participant::Administration &admin = f.entry->admin();
    admin.state = Participant::stateAfterReportOpened(admin.state);
    mainMenuButton->setEnabled(false);
    reportButton->loadPicture(QStringLiteral("BtnTRon.gif"));
    showReportOpened();
    // However the report closes, the way back to the main menu opens.
    f.reportPreview->showModal([this](ModalResult) { offerWayBack(); });
}

void CompletionScreen::offerWayBack()
{
    mainMenuButton->setEnabled(true);
    exitButton->setVisible(true);
}

void CompletionScreen::goToMainMenu()
{
    pendingAction = 1;
    screens().mainMenu->playClickSound();
    reportButton->setEnabled(false);
    mainMenuButton->loadPicture(QStringLiteral("BtnHMon.gif"));
    screens().reportPreview->prepareWindow();
    m_latency->call();
}

void CompletionScreen::stepLatency()
{
    m_latency->call();
}

void CompletionScreen::act()
{
    if (pendingAction != 1)
        return;
    ScreenRegistry &f = screens();
    for (KspScreen *screen :
         {static_cast<KspScreen *>(f.fvTest), static_cast<KspScreen *>(f.fwTest),
          static_cast<KspScreen *>(f.fvInstruction), static_cast<KspScreen *>(f.fwInstruction)}) {
        screen->setModalResult(mrCancel);
        screen->closeScreen();
    }
    for (KspScreen *prompt : {static_cast<KspScreen *>(f.afterFv), static_cast<KspScreen *>(f.afterFw)}) {
        prompt->setModalResult(mrCancel);
        prompt->hideScreen();
        prompt->closeScreen();
    }
    f.entry->setModalResult(mrCancel);
    f.entry->closeScreen();
    f.mainMenu->reset();
    // Every showing of the administration now ends, innermost first, and the
    // main menu is on top again.
    setModalResult(mrCancel);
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
