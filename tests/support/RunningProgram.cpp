#include "support/RunningProgram.h"

#include "shell/ui/Forms.h"
#include "shell/ui/KspScreen.h"
#include "shell/ui/ScreenStack.h"
#include "shell/ui/TBackblack.h"

#include <QTest>

void startOnMainMenu()
{
    createAllScreens();
    forms().Backblack->show();
    forms().Backblack->FormActivate();
    settleScreens();
}

void settleScreens() { ScreenStack::instance().settle(); }

KspScreen *topScreen() { return ScreenStack::instance().top(); }

void clickOn(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
