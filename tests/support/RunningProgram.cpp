/*
 * Brings the real screens up and works them by mouse clicks. startOnMainMenu must come first,
 * because the other steps use the screens it creates. clickOn only sends the click, so its caller
 * settles the stack before looking at the top screen.
 */
#include "support/RunningProgram.h"

#include "app/Backdrop.h"
#include "app/ScreenFlow.h"
#include "app/SubtestChoiceScreen.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/KspScreen.h"
#include "shell/ui/ScreenStack.h"
#include "support/ScreenChildren.h"

#include <QTest>

void startOnMainMenu()
{
    createAllScreens();
    screens().backdrop->show();
    screens().backdrop->onActivate();
    settleScreens();
}

void chooseSubtest(int chosen)
{
    SubtestChoiceScreen *choice = screens().subtestChoice;
    choice->showModal();
    settleScreens();
    // A value other than 1 picks the FW button.
    clickOn(childOf<ImageButton>(choice, chosen == 1 ? "fvButton" : "fwButton"));
    // The latency's second press acts at once.
    choice->stepLatency();
    settleScreens();
}

void settleScreens()
{
    ScreenStack::instance().settle();
}

KspScreen *topScreen()
{
    return ScreenStack::instance().top();
}

void clickOn(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}
