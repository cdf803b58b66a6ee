#include "app/Startup.h"

#include "app/Backdrop.h"
#include "app/LoadingScreen.h"
#include "app/RecordingsCheck.h"
#include "app/ScreenFlow.h"
#include "app/SplashScreen.h"
#include "app/StartupCheck.h"
#include "shell/Clock.h"
#include "shell/FullLengthPlayer.h"
#include "shell/Paths.h"
#include "shell/ProgramFiles.h"
#include "shell/Prompts.h"
#include "shell/Services.h"
#include "shell/ui/AudioSinkPlayer.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/QtPrompts.h"
#include "shell/ui/ScreenPictures.h"
#include "shell/ui/WasapiPlayer.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QScreen>
#include <QTimer>

namespace Startup
{

void installPlatformServices()
{
    static SystemClock systemClock;
    static QtPrompts qtPrompts;
    services().clock = &systemClock;
    services().prompts = &qtPrompts;
    services().makePlayer = [] {
#ifdef Q_OS_WIN
        // Windows' own output, driven by us: Qt's sink stops the stream each
        // time the endpoint's buffer looks empty, which some drivers report
        // mid-recording, and then parts of the recording go unheard.
        using PlatformPlayer = WasapiPlayer;
#else
        using PlatformPlayer = AudioSinkPlayer;
#endif
        return std::make_unique<FullLengthPlayer>(std::make_unique<PlatformPlayer>(), kspClock());
    };
    services().soundOutputPresent = [] { return !QMediaDevices::defaultAudioOutput().isNull(); };
}

namespace
{

void warnOfDamagedRecordings()
{
    const QList<RecordingsCheck::Damaged> damaged =
        RecordingsCheck::damagedRecordings(ProgramFiles::programFolder());
    if (!damaged.isEmpty())
        prompts().message(RecordingsCheck::warning(damaged), MessageKind::Warning);
}

// Start-up's course after the splash is on screen. The splash stays for its
// second whatever happens; the screens are built meanwhile, one per turn of the
// event loop so the splash keeps being drawn, and the loading screen follows
// when both the second and the building are over.
class StartupRun : public QObject
{
public:
    explicit StartupRun(QWidget *splash) : m_splash(splash)
    {
        QTimer::singleShot(SplashMs, Qt::PreciseTimer, this, [this] {
            m_secondOver = true;
            proceed();
        });
        // Building starts once the splash has been drawn, so it is on screen
        // at once; on a platform that never draws it, a moment later.
        m_splash->installEventFilter(this);
        QTimer::singleShot(UndrawnSplashMs, this, [this] { startBuilding(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_splash && event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { startBuilding(); });
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int SplashMs = 1000;
    static constexpr int UndrawnSplashMs = 100;

    void startBuilding()
    {
        if (m_buildingStarted)
            return;
        m_buildingStarted = true;
        m_splash->removeEventFilter(this);
        buildNext();
    }

    void buildNext()
    {
        if (!screens().loading) {
            // Made after the splash is on screen rather than before: it is not
            // shown until the second is over, so nobody sees the difference.
            screens().loading = new LoadingScreen;
            QTimer::singleShot(0, this, [this] { buildNext(); });
            return;
        }
        if (m_next == FirstCreatedScreen)
            QApplication::setApplicationDisplayName(QStringLiteral("Klankspoor"));
        if (m_next <= LastCreatedScreen) {
            createScreen(m_next++);
            QTimer::singleShot(0, this, [this] { buildNext(); });
            return;
        }
        prepareFirstShowing();
        m_built = true;
        proceed();
    }

    // What showing the loader and the main menu would otherwise do on the
    // spot: the picture the menu loads when shown, the backdrop's window.
    void prepareFirstShowing()
    {
        ScreenRegistry &f = screens();
        ScreenPictures::prepare(Folders::Graphics, QStringLiteral("KSPbckgr1.jpg"));
        f.loading->ensurePolished();
        f.loading->winId();
        // Without a window manager a full-screen request is not honoured,
        // so the backdrop is given the screen's size itself.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            f.backdrop->setGeometry(screen->geometry());
        f.backdrop->ensurePolished();
        f.backdrop->winId();
    }

    void proceed()
    {
        if (!m_secondOver || !m_built || m_loaderShown)
            return;
        m_loaderShown = true;
        ScreenRegistry &f = screens();
        f.loading->showModal([this, &f] {
            // The splash goes before the backdrop and the menu are drawn, so
            // its picture is freed first and start-up peaks lower.
            m_splash = nullptr;
            f.splash->close();
            delete f.splash;
            f.splash = nullptr;
            QObject::connect(f.backdrop, &Backdrop::programEnded, qApp, &QApplication::quit);
            f.backdrop->showFullScreen();
            f.backdrop->onActivate();
            // Once the menu is on top, so the warning is seen over it; a
            // program whose screens are gone first has nothing left to warn.
            QTimer::singleShot(0, f.backdrop, [] { guarded(warnOfDamagedRecordings); });
            f.loading->deleteLater();
            f.loading = nullptr;
            deleteLater();
        });
    }

    QWidget *m_splash;
    int m_next = FirstCreatedScreen;
    bool m_buildingStarted = false;
    bool m_secondOver = false;
    bool m_built = false;
    bool m_loaderShown = false;
};

} // namespace

void start()
{
    ScreenRegistry &f = screens();
    f.splash = new SplashScreen;
    f.splash->show();
    f.splash->repaint();
    new StartupRun(f.splash);
}

int run()
{
    installPlatformServices();
    const bool check = StartupCheck::requested();
    if (check)
        StartupCheck::begin();
    start();
    const int code = QApplication::exec();
    destroyAllScreens();
    return check ? StartupCheck::result(code) : code;
}

} // namespace Startup
