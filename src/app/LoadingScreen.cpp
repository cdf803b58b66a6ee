/*
 * Shows a progress bar that fills by timer ticks, not by measured work, then hides and runs a
 * callback. showModal() returns at once, so whatever must wait belongs in the callback.
 */
#include "app/LoadingScreen.h"

#include "app/StartupFrame.h"
#include "shell/ui/ScreenStyle.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

LoadingScreen::LoadingScreen()
{
    setObjectName(QStringLiteral("loader"));
    frameAsStartupWindow(this);
    m_caption = ScreenStyle::caption(this, QStringLiteral("caption"), {}, {0, 260, 800, 40}, 24, Qt::white,
                                     Qt::AlignCenter);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setGeometry(250, 320, 300, 6);
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setValue(0);
    m_timer = new QTimer(this);
    m_timer->setInterval(1);
    connect(m_timer, &QTimer::timeout, this, &LoadingScreen::tick);
}

void LoadingScreen::showModal(std::function<void()> then)
{
    m_then = std::move(then);
    show();
    // This direct tick brings a fresh bar to 1; the timer adds 99 more, and its 100th tick finds
    // the bar full and finishes.
    tick();
    m_timer->start();
}

void LoadingScreen::tick()
{
    m_caption->setText(QStringLiteral("Laden... even geduld s.v.p."));
    if (m_progress->value() < 100) {
        m_progress->setValue(m_progress->value() + 1);
        return;
    }
    m_timer->stop();
    hide();
    if (m_then) {
        // Moved out and cleared before the call, so a callback that calls showModal() again keeps
        // its new continuation.
        auto then = std::move(m_then);
        m_then = nullptr;
        then();
    }
}
