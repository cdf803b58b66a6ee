#include "combiner/ui/SetbouwerSavedOverlay.h"

#include "combiner/ui/SetbouwerGlyphs.h"
#include "shell/Latency.h"
#include "shell/ui/FadeEffect.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

SetbouwerSavedOverlay::SetbouwerSavedOverlay(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("message"));
    setFixedSize(170, 77);
    // Only the rounded panel is seen; the corners let the program show through.
    setAttribute(Qt::WA_TranslucentBackground);
    // Where no compositing window manager runs, a translucent window's corners
    // come out black; the window itself takes the panel's rounded shape. The
    // outline's radius is the panel's plus its pen, so the drawn edge stays inside.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 15.5, 15.5);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    setWindowModality(Qt::ApplicationModal);
    m_fade = new FadeEffect(this);
    m_fade->alphaStep = 5;
    m_fade->maxAlpha = 175;
    m_fade->setActive(true);
    m_latency = new Latency(this, DisplayMs);
    m_latency->setAction([this] { act(); });
}

void SetbouwerSavedOverlay::showModal()
{
    if (isVisible()) {
        m_latency->timer()->start();
        return;
    }
    m_modalResult = ModalResult::None;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());
    show();
}

void SetbouwerSavedOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        m_latency->call();
}

void SetbouwerSavedOverlay::act()
{
    m_modalResult = ModalResult::Cancel;
    close();
}

void SetbouwerSavedOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(QColor(170, 170, 170));
    p.drawRoundedRect(panel, 14, 14);
    p.setFont(SetbouwerGlyphs::tahoma(17, true));
    p.setPen(Qt::white);
    p.drawText(panel, Qt::AlignCenter, QStringLiteral("DATA\nOPGESLAGEN"));
}
