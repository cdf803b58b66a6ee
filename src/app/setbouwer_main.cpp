/*
 * Starts the Setbouwer program around one main window. Like the main program it claims its single
 * instance before any setup, but it runs the event loop itself and wires the window's request for
 * a group overview to the report code.
 */
#include "app/Startup.h"
#include "combiner/ui/SetbouwerGlyphs.h"
#include "combiner/ui/SetbouwerWindow.h"
#include "report/ui/GroupOverviewWindow.h"
#include "shell/ProgramFonts.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/PlatformLanguage.h"
#include "shell/ui/SingleInstance.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The title message boxes carry; the main window has its own caption.
    QApplication::setApplicationName(QStringLiteral("KSP-Setbouwer"));
    // This name differs from the main program's "KSP", so each program makes its claim under its
    // own name.
    SingleInstance instance(QStringLiteral("Setbouwer"));
    if (const auto claim = instance.claim(); claim != SingleInstance::Claim::Running)
        return claim == SingleInstance::Claim::HandedOver ? 0 : 1;
    QObject::connect(&instance, &SingleInstance::activationRequested, &SingleInstance::bringWindowsToFront);
    PlatformLanguage::installDutch();
    ProgramFonts::registerBundled();
    QApplication::setWindowIcon(QIcon(SetbouwerGlyphs::programIcon(32)));
    Startup::installPlatformServices();
    // Lives on the stack after app, so it is destroyed before the application object once exec
    // returns.
    SetbouwerWindow MF;
    // The overview is a report: the combiner's window asks, the report draws.
    QObject::connect(&MF, &SetbouwerWindow::groupOverviewRequested, &MF,
                     [&MF](const QStringList &files) { guarded([&] { showGroupOverview(&MF, files); }); });
    MF.show();
    return QApplication::exec();
}
