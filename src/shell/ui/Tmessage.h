#pragma once
// The half-transparent "DATA OPGESLAGEN" box shown over the current screen
// for one second after a save; then the save sound plays and it closes.
#include "shell/ui/KspScreen.h"

class Latency;

class Tmessage : public KspScreen
{
    Q_OBJECT
public:
    static constexpr int DisplayMs = 1000;
    Tmessage();
    void FormShow() override;
    Latency *latency() const { return m_latency; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void act();
    Latency *m_latency;
    QLabel *m_picture;
};
