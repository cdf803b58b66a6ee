#include "app/MainMenuScreen.h"

#include "testphase/ui/FvInstructionScreen.h"
#include "testphase/ui/FvTestScreen.h"
#include "testphase/ui/FwInstructionScreen.h"
#include "testphase/ui/FwTestScreen.h"
#include "app/AboutBox.h"
#include "app/AfterFvPrompt.h"
#include "app/AfterFwPrompt.h"
#include "app/CompletionScreen.h"
#include "app/ScreenRegistry.h"
#include "app/SubtestChoiceScreen.h"
#include "app/TaskBarMenu.h"
#include "participant/ui/ParticipantEntryScreen.h"
#include "report/ui/ReportPreviewScreen.h"
#include "report/ui/StoredReportViewer.h"
#include "shell/Latency.h"
#include "shell/MediaPlayer.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/Settings.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/FadeEffect.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStyle.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>

MainMenuScreen::MainMenuScreen() : KspScreen(QStringLiteral("mainMenu"))
{
    setWindowTitle(QStringLiteral("Klankspoor"));
    auto button = [this](const QString &name, QRect geometry, auto handler) {
        auto *b = new ImageButton(this, name, geometry);
        connect(b, &ImageButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    m_newButton =
        button(QStringLiteral("newButton"), {59, 429, 209, 130}, &MainMenuScreen::startNewAdministration);
    m_resumeButton =
        button(QStringLiteral("resumeButton"), {290, 429, 209, 130}, &MainMenuScreen::resumeAdministration);
    m_storedReportButton =
        button(QStringLiteral("storedReportButton"), {521, 429, 209, 130}, &MainMenuScreen::openStoredReport);
    m_exitButton = button(QStringLiteral("exitButton"), {744, 14, 40, 40}, &MainMenuScreen::quitWithGoodbye);
    m_exitButton->setToolTip(QStringLiteral("Programma sluiten"));
    m_aboutButton = button(QStringLiteral("aboutButton"), {14, 14, 40, 40}, &MainMenuScreen::showAbout);
    m_aboutButton->setToolTip(QStringLiteral("Programma-info"));

    m_goodbye = new QLabel(QStringLiteral("TOT ZIENS!"), this);
    m_goodbye->setObjectName(QStringLiteral("goodbyeCaption"));
    m_goodbye->setFont(ScreenStyle::tahomaFont(27, true));
    m_goodbye->setAlignment(Qt::AlignCenter);
    // 320, 279, 157 x 33 holds the words in Tahoma; a wider substitute face
    // widens the caption about the same centre rather than cutting its ends.
    const QFontMetrics goodbye(m_goodbye->font());
    const int goodbyeWidth = std::max(157, goodbye.horizontalAdvance(m_goodbye->text()) + 4);
    m_goodbye->setGeometry(320 + 157 / 2 - goodbyeWidth / 2, 279, goodbyeWidth,
                           std::max(33, goodbye.height()));
    QPalette pal = m_goodbye->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_goodbye->setPalette(pal);
    m_goodbye->hide();

    m_latency = new Latency(this);
    m_latency->setAction([this] { act(); });

    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    m_trayMenu->addAction(QStringLiteral("&Vorig formaat"))->setEnabled(false);
    m_trayMenu->addAction(QStringLiteral("&Minimaliseren"))->setEnabled(false);
    QAction *close = m_trayMenu->addAction(QStringLiteral("Sluiten\tAlt+F4"));
    connect(close, &QAction::triggered, this, [this] { guarded([this] { askAndQuit(); }); });

    m_taskBarMenu = new TaskBarMenu(this);
    connect(m_taskBarMenu, &TaskBarMenu::closeRequested, this, [this] { guarded([this] { askAndQuit(); }); });

    guarded([this] { createTrayIcon(); });
}

MainMenuScreen::~MainMenuScreen()
{
    // FormDestroy: the notification-area icon goes with the main menu.
    if (m_tray)
        m_tray->hide();
}

void MainMenuScreen::createTrayIcon()
{
    m_tray = new QSystemTrayIcon(QApplication::windowIcon(), this);
    m_tray->setToolTip(QApplication::applicationDisplayName());
    m_tray->setContextMenu(m_trayMenu);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_tray->show();
    m_programFolder = ProgramFiles::programFolder();
    m_audioRoot = Paths::join(m_programFolder, Folders::Audio) + u'/';
    m_clickPlayer = makePlayer();
    loadBackground(QStringLiteral("blk.jpg"));
    reset();
}

void MainMenuScreen::reset()
{
    m_storedReportButton->loadPicture(QStringLiteral("BtnTROoff.gif"));
    m_resumeButton->loadPicture(QStringLiteral("BtnTHoff.gif"));
    m_newButton->loadPicture(QStringLiteral("BtnNToff.gif"));
    m_exitButton->loadPicture(QStringLiteral("BtnExit.gif"));
    m_aboutButton->loadPicture(QStringLiteral("BtnAbout.gif"));
    m_storedReportButton->setEnabled(true);
    m_resumeButton->setEnabled(true);
    m_newButton->setEnabled(true);
    m_programFolder = ProgramFiles::programFolder();
    // An empty datapath stays empty: every path built on it is refused, so
    // nothing is written at the root of the file system.
    m_dataFolder = Paths::folder(readDataPath());
    m_audioRoot = Paths::join(m_programFolder, Folders::Audio) + u'/';
    m_latency->reset();
}

void MainMenuScreen::onShow()
{
    loadBackground(QStringLiteral("KSPbckgr1.jpg"));
    m_menuChoice = 0;
    m_latency->reset();
    m_audioRoot = Paths::join(m_programFolder, Folders::Audio) + u'/';
}

void MainMenuScreen::playClickSound()
{
    m_audioRoot = Paths::join(m_programFolder, Folders::Audio) + u'/';
    if (!m_clickPlayer)
        m_clickPlayer = makePlayer();
    m_clickPlayer->setFileName(m_audioRoot + QStringLiteral("start.wav"));
    m_clickPlayer->open();
    m_clickPlayer->play();
    if (m_clickPlayer->isStopped())
        m_clickPlayer->close();
}

void MainMenuScreen::startNewAdministration()
{
    screens().entry->prepareNewAdministration();
    m_menuChoice = 1;
    m_resumeRequested = false;
    playClickSound();
    m_newButton->loadPicture(QStringLiteral("BtnNTon.gif"));
    m_latency->call();
}

void MainMenuScreen::resumeAdministration()
{
    screens().subtestChoice->hideScreen();
    screens().entry->prepareNewAdministration();
    m_menuChoice = 2;
    m_resumeRequested = true;
    playClickSound();
    m_resumeButton->loadPicture(QStringLiteral("BtnTHon.gif"));
    m_latency->call();
}

void MainMenuScreen::openStoredReport()
{
    m_menuChoice = 3;
    playClickSound();
    m_storedReportButton->loadPicture(QStringLiteral("BtnTROon.gif"));
    m_latency->call();
}

void MainMenuScreen::stepLatency()
{
    m_latency->call();
}

void MainMenuScreen::act()
{
    guarded([this] {
        switch (m_menuChoice) {
        case 1:
            screens().subtestChoice->showModal();
            break;
        case 2: {
            FileDialogOptions options;
            options.title = QStringLiteral("Incomplete KSP-afname openen en hervatten");
            options.initialFolder = Paths::join(m_dataFolder, Folders::Incomplete);
            options.defaultSuffix = QStringLiteral("kta");
            options.filter = QStringLiteral("KSP-afname *.kta|*.kta");
            options.mustExist = true;
            const QString chosen = prompts().openFile(options);
            if (chosen.isEmpty()) {
                reset();
                break;
            }
            screens().entry->setResumeFile(chosen);
            screens().entry->showModal();
            break;
        }
        case 3:
            screens().reportViewer->showModal(
                [this](ModalResult) { m_storedReportButton->loadPicture(QStringLiteral("BtnTROoff.gif")); });
            break;
        default:
            break;
        }
    });
}

void MainMenuScreen::showAbout()
{
    playClickSound();
    screens().about->showModal();
}

void MainMenuScreen::quitWithGoodbye()
{
    if (m_leaving)
        return;
    playClickSound();
    m_leaving = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QWidget *w : {static_cast<QWidget *>(m_newButton), static_cast<QWidget *>(m_resumeButton),
                       static_cast<QWidget *>(m_storedReportButton), static_cast<QWidget *>(m_exitButton),
                       static_cast<QWidget *>(m_aboutButton)})
        w->hide();
    m_goodbye->setAttribute(Qt::WA_TranslucentBackground);
    m_goodbye->show();
    m_goodbye->raise();
    background()->setGeometry(0, 0, 800, 600);
    guarded([this] { loadBackground(QStringLiteral("KSPsplash.jpg")); });
    repaint();
    QTimer::singleShot(1000, this, [this] {
        background()->hide();
        QApplication::restoreOverrideCursor();
        setModalResult(ModalResult::Ok);
    });
}

void MainMenuScreen::askAndQuit()
{
    playClickSound();
    if (prompts().confirmOkCancel(QStringLiteral("Hiermee sluit u het KSP-afnameprogramma. Doorgaan?")) !=
        Answer::Ok)
        return;
    ScreenRegistry &f = screens();
    const QList<KspScreen *> administration{f.afterFv, f.afterFw, f.fvInstruction, f.fwInstruction, f.fwTest,
                                            f.fvTest,  f.entry,   f.subtestChoice, f.completion};
    for (KspScreen *screen : administration)
        screen->hideScreen();
    guarded([this] { loadBackground(QStringLiteral("KSPsplash.jpg")); });
    f.reportPreview->closeScreen();
    f.reportViewer->closeScreen();
    // Every nested showing ends, innermost first; the main menu itself ends
    // when the goodbye has been shown.
    for (KspScreen *screen : {static_cast<KspScreen *>(f.completion), static_cast<KspScreen *>(f.afterFv),
                              static_cast<KspScreen *>(f.afterFw), static_cast<KspScreen *>(f.fvInstruction),
                              static_cast<KspScreen *>(f.fwInstruction), static_cast<KspScreen *>(f.fvTest),
                              static_cast<KspScreen *>(f.fwTest), static_cast<KspScreen *>(f.entry)})
        screen->setModalResult(ModalResult::Cancel);
    f.subtestChoice->setModalResult(ModalResult::Abort);
    quitWithGoodbye();
}
