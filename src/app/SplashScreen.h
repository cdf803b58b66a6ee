#pragma once
// The splash screen shown first at start-up.
#include <QWidget>

class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    SplashScreen();
};
