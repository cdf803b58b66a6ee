#include "GuiApp.h"

#include <QGuiApplication>

void ensureGuiApp()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ksp-tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: it must outlive every test, and tearing it down at exit
    // would race the static destructors of the font caches.
    new QGuiApplication(argc, argv);
}
