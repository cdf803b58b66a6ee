/*
 * Builds two frameless 800 by 600 windows that share one look. The loader is driven by a timer:
 * ShowModal stores a callback and returns at once, and tick fills the bar before hiding the window
 * and running that callback.
 */
#include "shell/ui/TKSPsplash.h"

#include "shell/Paths.h"
#include "shell/ui/ErrorGuard.h"
#include "shell/ui/ScreenPictures.h"
#include "shell/ui/ScreenStyle.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

static void frameAsScreen(QWidget *w)
{
    w->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setFixedSize(800, 600);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::black);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    // On a 1920 by 1080 screen at the origin the centre is (959, 539), which puts the corner at
    // (559, 239).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        w->move(screen->geometry().center() - QPoint(400, 300));
}

TKSPsplash::TKSPsplash()
{
    setObjectName(QStringLiteral("KSPsplash"));
    frameAsScreen(this);
    auto *picture = new QLabel(this);
    picture->setGeometry(0, 0, 800, 600);
    picture->setScaledContents(true);
    guarded([picture] {
        picture->setPixmap(ScreenPictures::load(Folders::Graphics, QStringLiteral("KSPsplash.jpg")).pixmap());
    });
}

TLoader::TLoader()
{
    setObjectName(QStringLiteral("Loader"));
    frameAsScreen(this);
    Label1 = ScreenStyle::caption(this, QStringLiteral("Label1"), {}, {0, 260, 800, 40}, 24, Qt::white, Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(250, 320, 300, 6);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    m_timer = new QTimer(this);
    m_timer->setInterval(1);
    connect(m_timer, &QTimer::timeout, this, &TLoader::tick);
}

void TLoader::ShowModal(std::function<void()> then)
{
    m_then = std::move(then);
    show();
    tick();
    m_timer->start();
}

void TLoader::tick()
{
    Label1->setText(QStringLiteral("Laden... even geduld s.v.p."));
    // The direct call from ShowModal takes an empty bar to 1 and 99 timer ticks take it to 100;
    // the tick after that finishes.
    if (ProgressBar1->value() < 100) {
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        return;
    }
    m_timer->stop();
    hide();
    if (m_then) {
        // Emptied before the call, so a callback that stores a new one does not have it wiped
        // afterwards.
        auto then = std::move(m_then);
        m_then = nullptr;
        then();
    }
}
