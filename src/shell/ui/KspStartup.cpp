#include "shell/ui/KspStartup.h"

#include "shell/Clock.h"
#include "shell/Services.h"
#include "shell/ui/Forms.h"
#include "shell/ui/QtMediaPlayer.h"
#include "shell/ui/QtPrompts.h"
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

int run()
{
    installPlatformServices();
    const bool check = StartupCheck::requested();
    if (check)
        StartupCheck::begin();
    KspForms &f = forms();
    f.KSPsplash = new TKSPsplash;
    f.KSPsplash->show();
    f.Loader = new TLoader;
    f.KSPsplash->repaint();

    QTimer::singleShot(1000, [&f] {
        QApplication::setApplicationDisplayName(QStringLiteral("Klankspoor"));
        createScreens3to10();
        f.Loader->ShowModal([&f] {
            createScreens11to18();
            QObject::connect(f.Backblack, &TBackblack::programEnded, qApp, &QApplication::quit);
            // Without a window manager a full-screen request is not honoured,
            // so the backdrop is given the screen's size itself.
            if (QScreen *screen = QGuiApplication::primaryScreen())
                f.Backblack->setGeometry(screen->geometry());
            f.Backblack->showFullScreen();
            f.Backblack->FormActivate();
            f.Loader->deleteLater();
            f.Loader = nullptr;
            f.KSPsplash->close();
            f.KSPsplash->deleteLater();
            f.KSPsplash = nullptr;
        });
    });
    const int code = QApplication::exec();
    destroyAllScreens();
    return check ? StartupCheck::result(code) : code;
}

} // namespace KspStartup
