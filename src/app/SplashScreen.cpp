/*
 * Builds the splash window: a child label stretches the loaded picture to 800 by 600, whatever its
 * own size, and is freed with the window.
 */
#include "app/SplashScreen.h"

#include "app/StartupFrame.h"
#include "shell/Paths.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/ScreenPictures.h"

#include <QLabel>

SplashScreen::SplashScreen()
{
    setObjectName(QStringLiteral("splash"));
    frameAsStartupWindow(this);
    auto *picture = new QLabel(this);
    picture->setGeometry(0, 0, 800, 600);
    picture->setScaledContents(true);
    guarded([picture] {
        picture->setPixmap(ScreenPictures::load(Folders::Graphics, QStringLiteral("KSPsplash.jpg")).pixmap());
    });
}
