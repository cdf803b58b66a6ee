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

    // Where the mechanism stands: idle until the first press, armed by a
    // press (the timer runs), acted once the second step has run the action.
    enum class Phase { Idle, Armed, Acted };
    Phase phase() const { return m_phase; }

    // Screens reset the phase in their reset routines. What the next step
    // does depends on the previous step alone, which a reset leaves alone:
    // an armed timer still acts.
    void reset() { m_phase = Phase::Idle; }

    // Forgets a pending action, as when its screen is left before the timer
    // fires; the next press arms afresh.
    void cancel()
    {
        m_timer.stop();
        m_phase = Phase::Idle;
        m_previousStep = Phase::Acted;
    }

    QTimer *timer() { return &m_timer; }

signals:
    void acted();

private:
    QTimer m_timer;
    std::function<void()> m_action;
    Phase m_phase = Phase::Idle;
    // What the last step left: a step after an armed one acts.
    Phase m_previousStep = Phase::Idle;
};
