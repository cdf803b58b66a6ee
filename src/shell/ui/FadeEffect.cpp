#include "shell/ui/FadeEffect.h"

#include "shell/FadeSequence.h"
#include "shell/ui/KspScreen.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QTimer>
#include <QWidget>

FadeEffect::FadeEffect(QWidget *owner)
    : QObject(owner), m_owner(owner), m_ownEvents(owner && !qobject_cast<KspScreen *>(owner))
{
}

FadeEffect::~FadeEffect() = default;

void FadeEffect::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (m_ownEvents) {
        if (active)
            m_owner->installEventFilter(this);
        else
            m_owner->removeEventFilter(this);
    }
    if (!active && (m_effect || m_ownEvents)) {
        // The saved handlers come back: the owner shows at full strength again.
        setAlpha(255);
    }
}

void FadeEffect::prepareFade()
{
    setAlpha(0);
}

void FadeEffect::fadeIn()
{
    for (int value : Fade::inSequence(alphaStep, maxAlpha))
        setAlpha(value);
}

void FadeEffect::fadeOut()
{
    for (int value : Fade::outSequence(alphaStep, maxAlpha))
        setAlpha(value);
}

bool FadeEffect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && m_active) {
        if (event->type() == QEvent::Show) {
            // The show event comes before the window is on screen: start it
            // transparent and fade in once it is there, not on a window
            // manager's activation, which some desktops never send.
            prepareFade();
            QTimer::singleShot(0, this, [this] {
                if (m_active && m_owner->isVisible())
                    fadeIn();
            });
        } else if (event->type() == QEvent::Close && m_owner->isVisible()) {
            fadeOut();
        }
    }
    return QObject::eventFilter(watched, event);
}

void FadeEffect::setAlpha(int alpha)
{
    m_alpha = alpha;
    m_log << alpha;
    if (!m_owner)
        return;
    if (m_ownEvents && m_owner->isWindow()) {
        m_owner->setWindowOpacity(alpha / 255.0);
    } else if (alpha >= 255) {
        // A fully opaque screen draws without the effect: Qt does not repaint
        // opaque children (a filled radio group, a title bar) of a widget that
        // carries one when a screen above it goes away, and they would keep
        // the last picture of that screen's fade.
        if (m_effect) {
            m_owner->setGraphicsEffect(nullptr);
            m_effect = nullptr;
        }
    } else {
        if (!m_effect) {
            m_effect = new QGraphicsOpacityEffect(m_owner);
            m_owner->setGraphicsEffect(m_effect);
        }
        m_effect->setOpacity(alpha / 255.0);
    }
    if (m_owner->isVisible())
        m_owner->repaint();
}
