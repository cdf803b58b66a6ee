/*
 * Starts the main program: the process that wins the single-instance claim sets up language, fonts
 * and icon, then Startup::run supplies the exit code.
 */
#include "app/Startup.h"
#include "shell/ProgramFonts.h"
#include "shell/ui/PlatformLanguage.h"
#include "shell/ui/SingleInstance.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Klankspoor"));
    SingleInstance instance(QStringLiteral("KSP"));
    // A claim that was handed over counts as success and exits with 0; any other result but
    // Running exits with 1.
    if (const auto claim = instance.claim(); claim != SingleInstance::Claim::Running)
        return claim == SingleInstance::Claim::HandedOver ? 0 : 1;
    QObject::connect(&instance, &SingleInstance::activationRequested, &SingleInstance::bringWindowsToFront);
    PlatformLanguage::installDutch();
    ProgramFonts::registerBundled();
    QApplication::setWindowIcon(
        QIcon(QApplication::applicationDirPath() + QStringLiteral("/Graphics/ksp.png")));
    return Startup::run();
}
