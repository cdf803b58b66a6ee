#pragma once
// The splash screen and the loading screen shown while start-up builds the screens.
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

class TKSPsplash : public QWidget
{
    Q_OBJECT
public:
    TKSPsplash();
};

class TLoader : public QWidget
{
    Q_OBJECT
public:
    TLoader();
    // Shows the loader; then runs once the bar has passed its 100 ticks.
    void ShowModal(std::function<void()> then);
    QProgressBar *ProgressBar1;
    QLabel *Label1;

private:
    void tick();
    QTimer *m_timer;
    std::function<void()> m_then;
};
