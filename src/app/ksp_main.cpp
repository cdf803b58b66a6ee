#include "app/Startup.h"
#include "shell/ProgramFonts.h"
#include "shell/ui/PlatformLanguage.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Klankspoor"));
    PlatformLanguage::installDutch();
    ProgramFonts::registerBundled();
    QApplication::setWindowIcon(
        QIcon(QApplication::applicationDirPath() + QStringLiteral("/Graphics/ksp.png")));
    return Startup::run();
}
