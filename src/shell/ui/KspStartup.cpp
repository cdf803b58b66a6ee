#include "shell/ui/KspStartup.h"

#include "shell/Clock.h"
#include "shell/Paths.h"
#include "shell/Services.h"
#include "shell/ui/Forms.h"
#include "shell/ui/QtMediaPlayer.h"
#include "shell/ui/QtPrompts.h"
#include "shell/ui/ScreenPictures.h"
#include "shell/ui/StartupCheck.h"
#include "shell/ui/TBackblack.h"
#include "shell/ui/TKSPsplash.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace KspStartup {

void installPlatformServices()
{
    static SystemClock systemClock;
    static QtPrompts qtPrompts;
    services().clock = &systemClock;
    services().prompts = &qtPrompts;
    services().makePlayer = [] { return std::make_unique<QtMediaPlayer>(); };
}

namespace
{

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
        if (!forms().Loader) {
            // Made after the splash is on screen rather than before: it is not
            // shown until the second is over, so nobody sees the difference.
            forms().Loader = new TLoader;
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
        KspForms &f = forms();
        ScreenPictures::prepare(Folders::Graphics, QStringLiteral("KSPbckgr1.jpg"));
        f.Loader->ensurePolished();
        f.Loader->winId();
        // Without a window manager a full-screen request is not honoured,
        // so the backdrop is given the screen's size itself.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            f.Backblack->setGeometry(screen->geometry());
        f.Backblack->ensurePolished();
        f.Backblack->winId();
    }

    void proceed()
    {
        if (!m_secondOver || !m_built || m_loaderShown)
            return;
        m_loaderShown = true;
        KspForms &f = forms();
        f.Loader->ShowModal([this, &f] {
            // The splash goes before the backdrop and the menu are drawn, so
            // its picture is freed first and start-up peaks lower.
            m_splash = nullptr;
            f.KSPsplash->close();
            delete f.KSPsplash;
            f.KSPsplash = nullptr;
            QObject::connect(f.Backblack, &TBackblack::programEnded, qApp, &QApplication::quit);
            f.Backblack->showFullScreen();
            f.Backblack->FormActivate();
            f.Loader->deleteLater();
            f.Loader = nullptr;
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
    KspForms &f = forms();
    f.KSPsplash = new TKSPsplash;
    f.KSPsplash->show();
    f.KSPsplash->repaint();
    new StartupRun(f.KSPsplash);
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

} // namespace KspStartup
