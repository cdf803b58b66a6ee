#pragma once
// Setbouwer's "DATA OPGESLAGEN" box: a small half-transparent panel in the
// middle of the screen, shown modally after each successful write; it
// closes itself one second later.
#include "shell/ui/ModalResult.h"

#include <QWidget>

class Latency;
class FadeEffect;

class SetbouwerSavedOverlay : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DisplayMs = 1000;
    explicit SetbouwerSavedOverlay(QWidget *owner = nullptr);

    // Shows the box over the whole program; a box already showing stays its full second from now.
    void showModal();
    ModalResult modalResult() const { return m_modalResult; }

    FadeEffect *fade() const { return m_fade; }
    Latency *latency() const { return m_latency; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void act();
    FadeEffect *m_fade;
    Latency *m_latency;
    ModalResult m_modalResult = ModalResult::None;
};
