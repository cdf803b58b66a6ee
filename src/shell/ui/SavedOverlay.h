#pragma once
// The half-transparent "DATA OPGESLAGEN" box shown over the current screen
// for one second after a save; then the save sound plays and it closes.
#include "shell/ui/KspScreen.h"

class Latency;

class SavedOverlay : public KspScreen
{
    Q_OBJECT
public:
    static constexpr int DisplayMs = 1000;
    SavedOverlay();
    void onShow() override;
    Latency *latency() const { return m_latency; }
signals:
    // The overlay is closing: the save sound follows.
    void closing();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void act();
    Latency *m_latency;
    QLabel *m_picture;
};
