#pragma once
// The pause between a button press and its effect: the pressed picture and
// the click sound are seen and heard before the screen changes. A second
// press before the timer fires acts at once, so each arming acts exactly once.
#include <QObject>
#include <QTimer>
#include <functional>

class Latency : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultInterval = 500;

    explicit Latency(QObject *parent = nullptr, int intervalMs = DefaultInterval);

    // The screen's pending action, run when the latency acts.
    void setAction(std::function<void()> action) { m_action = std::move(action); }

    // One step of the mechanism: called by the press handler and by the timer.
    void call();

    // Screens reset the phase in their reset routines; the previous phase needs no reset.
    void reset() { phase = 0; }

    // Forgets a pending action, as when its screen is left before the timer
    // fires; the next press arms afresh.
    void cancel()
    {
        m_timer.stop();
        phase = 0;
        previousPhase = 2;
    }

    int phase = 0;
    int previousPhase = 0;
    QTimer *timer() { return &m_timer; }

signals:
    void acted();

private:
    QTimer m_timer;
    std::function<void()> m_action;
};
