/*
 * Gives widget tests one QApplication, leaving an application that already exists alone.
 */
#include "support/TestApp.h"

#include <QApplication>

void ensureTestApp()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, because QApplication keeps references to argc and argv.
    static int argc = 1;
    static char name[] = "ksp-tests";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}
