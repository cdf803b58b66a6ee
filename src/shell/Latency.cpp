#include "shell/Latency.h"

Latency::Latency(QObject *parent, int intervalMs) : QObject(parent)
{
    m_timer.setInterval(intervalMs);
    m_timer.setSingleShot(false);
    // A coarse timer may fire up to 5 % early; the pause is the product's, so keep it whole.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Latency::call);
}

void Latency::call()
{
    phase = 1;
    m_timer.start();
    if (previousPhase == 1)
        phase = 2;
    previousPhase = phase;
    if (phase == 2) {
        m_timer.stop();
        if (m_action)
            m_action();
        emit acted();
    }
}
