#pragma once
class QWidget;

// The splash and the loading screen are windows of their own, before the
// backdrop exists: borderless, black, 800 x 600 and centred on the screen.
void frameAsStartupWindow(QWidget *window);
