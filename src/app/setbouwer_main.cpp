#include "app/Startup.h"
#include "combiner/ui/SetbouwerGlyphs.h"
#include "combiner/ui/SetbouwerWindow.h"
#include "shell/ProgramFonts.h"
#include "shell/ui/PlatformLanguage.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The title message boxes carry; the main window has its own caption.
    QApplication::setApplicationName(QStringLiteral("KSP-Setbouwer"));
    PlatformLanguage::installDutch();
    ProgramFonts::registerBundled();
    QApplication::setWindowIcon(QIcon(SetbouwerGlyphs::programIcon(32)));
    Startup::installPlatformServices();
    SetbouwerWindow MF;
    MF.show();
    return QApplication::exec();
}
