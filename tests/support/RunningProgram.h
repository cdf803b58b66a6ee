#pragma once
// The program as the screen tests drive it: every screen created, the
// backdrop shown and the main menu on top, on whatever fakes are installed.
#include <QWidget>

class KspScreen;

// Creates every screen and shows the main menu over the backdrop.
void startOnMainMenu();
// Shows the subtest choice and chooses (1 FV, 2 FW) by its button, as the
// test leader does after "new administration": the entry screen is then on top.
void chooseSubtest(int chosen);
// Runs pending screen endings and activations now.
void settleScreens();
// The screen the test leader sees.
KspScreen *topScreen();
// A left click in the middle of w, as a test leader clicks.
void clickOn(QWidget *w);
