#pragma once
// The loading screen shown while start-up builds the screens.
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

class LoadingScreen : public QWidget
{
    Q_OBJECT
public:
    LoadingScreen();
    // Shows the loader; then runs once the bar has passed its 100 ticks.
    void showModal(std::function<void()> then);

private:
    void tick();
    QProgressBar *m_progress;
    QLabel *m_caption;
    QTimer *m_timer;
    std::function<void()> m_then;
};
