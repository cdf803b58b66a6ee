#include "support/RunningProgram.h"

#include "app/Backdrop.h"
#include "app/ScreenRegistry.h"
#include "shell/ui/KspScreen.h"
#include "shell/ui/ScreenStack.h"

#include <QTest>

void startOnMainMenu()
{
    createAllScreens();
    screens().backdrop->show();
    screens().backdrop->onActivate();
    settleScreens();
}

void settleScreens() { ScreenStack::instance().settle(); }

KspScreen *topScreen() { return ScreenStack::instance().top(); }

void clickOn(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
