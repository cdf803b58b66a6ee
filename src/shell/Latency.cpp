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
    m_phase = m_previousStep == Phase::Armed ? Phase::Acted : Phase::Armed;
    m_previousStep = m_phase;
    if (m_phase == Phase::Armed) {
        m_timer.start();
        return;
    }
    m_timer.stop();
    if (m_action)
        m_action();
    emit acted();
}
