#pragma once
// The half-transparent "DATA OPGESLAGEN" box shown over the current screen
// for one second after a save; then the save sound plays and it closes.
#include "shell/ui/KspScreen.h"

#include <functional>

class Latency;

class SavedOverlay : public KspScreen
{
    Q_OBJECT
public:
    static constexpr int DisplayMs = 1000;
    SavedOverlay();
    void onShow() override;
    Latency *latency() const { return m_latency; }
    // Runs as the overlay closes: the save sound of the screen that saved.
    void setOnClosing(std::function<void()> onClosing) { m_onClosing = std::move(onClosing); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onClosing;
    void act();
    Latency *m_latency;
    QLabel *m_picture;
};
