/*
 * Builds the main menu and turns its buttons into signals for the rest of the program. The three
 * large buttons work in two steps: the press handler records the choice in m_menuChoice, plays the
 * click and calls the latency, and act() later reads that choice and emits the request. reset()
 * puts the button looks back and fetches the folders again, so it has to run before the menu is
 * used once more. Closing goes through quitWithGoodbye(), which shows a farewell for one second
 * and then ends the menu's own showing.
 */
#include "app/MainMenuScreen.h"

#include "app/TaskBarMenu.h"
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
    // handler is a pointer to a member function, called on this screen inside guarded(), so the
    // five buttons share one way of running their work.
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
    // With a text 197 wide the width becomes 201 and the left edge 320 + 78 - 100 = 298; at the
    // minimum of 157 the edge is 320 + 78 - 78 = 320.
    const int goodbyeWidth = std::max(157, goodbye.horizontalAdvance(m_goodbye->text()) + 4);
    m_goodbye->setGeometry(320 + 157 / 2 - goodbyeWidth / 2, 279, goodbyeWidth,
                           std::max(33, goodbye.height()));
    QPalette pal = m_goodbye->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_goodbye->setPalette(pal);
    m_goodbye->hide();

    m_latency = new Latency(this);
    // One action serves all three large buttons, so m_menuChoice must be set before call() is
    // made.
    m_latency->setAction([this] { act(); });

    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    m_trayMenu->addAction(QStringLiteral("&Vorig formaat"))->setEnabled(false);
    m_trayMenu->addAction(QStringLiteral("&Minimaliseren"))->setEnabled(false);
    QAction *close = m_trayMenu->addAction(QStringLiteral("Sluiten\tAlt+F4"));
    connect(close, &QAction::triggered, this, [this] { guarded([this] { askAndQuit(); }); });

    m_taskBarMenu = new TaskBarMenu(this);
    connect(m_taskBarMenu, &TaskBarMenu::closeRequested, this, [this] { guarded([this] { askAndQuit(); }); });

    // Comes last because createTrayIcon() ends in reset(), which uses the buttons and the latency,
    // and because it hands the tray icon the menu made above.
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
    // Without a notification area the icon object still exists but is not shown, so trayIcon() is
    // not null.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_tray->show();
    m_programFolder = ProgramFiles::programFolder();
    m_audioRoot = Paths::join(m_programFolder, Folders::Audio) + u'/';
    m_clickPlayer = makePlayer();
    loadBackground(QStringLiteral("blk.jpg"));
    reset();
}

// Runs at construction, after a cancelled file choice and when another screen hands control back.
// m_menuChoice keeps its value here; onShow() is what clears it.
void MainMenuScreen::reset()
{
    m_storedReportButton->setLook(ButtonLook::StoredReport);
    m_resumeButton->setLook(ButtonLook::Resume);
    m_newButton->setLook(ButtonLook::NewAdministration);
    m_exitButton->setLook(ButtonLook::Exit);
    m_aboutButton->setLook(ButtonLook::About);
    m_storedReportButton->setEnabled(true);
    m_resumeButton->setEnabled(true);
    m_newButton->setEnabled(true);
    // m_audioRoot is built from m_programFolder, so the folder is fetched first and the root
    // rebuilt after it.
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
    m_menuChoice = Choice::None;
    m_latency->reset();
    m_audioRoot = Paths::join(m_programFolder, Folders::Audio) + u'/';
}

void MainMenuScreen::playClickSound()
{
    m_audioRoot = Paths::join(m_programFolder, Folders::Audio) + u'/';
    // Makes the player here if createTrayIcon() did not get as far as doing so.
    if (!m_clickPlayer)
        m_clickPlayer = makePlayer();
    m_clickPlayer->setFileName(m_audioRoot + QStringLiteral("start.wav"));
    m_clickPlayer->open();
    // A click not heard costs nothing: the next one closes this player first.
    m_clickPlayer->play();
}

void MainMenuScreen::startNewAdministration()
{
    // Emitted before the latency so that the entry screen is prepared at the press;
    // newAdministrationRequested follows from act().
    emit newAdministrationPressed();
    m_menuChoice = Choice::NewAdministration;
    playClickSound();
    m_newButton->setLook(ButtonLook::NewAdministrationPressed);
    m_latency->call();
}

void MainMenuScreen::resumeAdministration()
{
    emit resumePressed();
    m_menuChoice = Choice::Resume;
    playClickSound();
    m_resumeButton->setLook(ButtonLook::ResumePressed);
    m_latency->call();
}

void MainMenuScreen::openStoredReport()
{
    // No signal goes out at the press itself; the look set below is restored by
    // storedReportClosed() or reset().
    m_menuChoice = Choice::StoredReport;
    playClickSound();
    m_storedReportButton->setLook(ButtonLook::StoredReportPressed);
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
        case Choice::NewAdministration:
            emit newAdministrationRequested();
            break;
        case Choice::Resume: {
            FileDialogOptions options;
            options.title = QStringLiteral("Incomplete KSP-afname openen en hervatten");
            options.initialFolder = Paths::join(m_dataFolder, Folders::Incomplete);
            options.defaultSuffix = QStringLiteral("kta");
            options.filter = QStringLiteral("KSP-afname *.kta|*.kta");
            options.mustExist = true;
            const QString chosen = prompts().openFile(options);
            // An empty name means no file was chosen: the pressed look goes back and no signal is
            // sent, so the leader stays in the menu.
            if (chosen.isEmpty()) {
                reset();
                break;
            }
            emit resumeRequested(chosen);
            break;
        }
        case Choice::StoredReport:
            emit storedReportRequested();
            break;
        case Choice::None:
            break;
        }
    });
}

void MainMenuScreen::storedReportClosed()
{
    m_storedReportButton->setLook(ButtonLook::StoredReport);
}

void MainMenuScreen::showAbout()
{
    playClickSound();
    emit aboutRequested();
}

void MainMenuScreen::quitWithGoodbye()
{
    // The flag is not cleared again, so a second press during the farewell cannot start another
    // timer or push another override cursor.
    if (m_leaving)
        return;
    playClickSound();
    m_leaving = true;
    // Override cursors stack in Qt; the restore in the timer below matches this one call.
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
    // Paints the farewell at once instead of waiting for the event loop.
    repaint();
    // The wait does not block: events keep running, and the timer is dropped if this screen is
    // destroyed first. The modal result ends the menu's showing, whose callback ends the program.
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
    // Every nested showing ends, innermost first; the main menu itself ends
    // when the goodbye has been shown.
    emit quitConfirmed();
    guarded([this] { loadBackground(QStringLiteral("KSPsplash.jpg")); });
    quitWithGoodbye();
}
