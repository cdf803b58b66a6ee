#include "shell/ui/TAlphaShowHide.h"

#include "shell/FadeSequence.h"
#include "shell/ui/KspScreen.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QTimer>
#include <QWidget>

TAlphaShowHide::TAlphaShowHide(QWidget *owner)
    : QObject(owner), OwnerForm(owner), m_ownEvents(owner && !qobject_cast<KspScreen *>(owner))
{
}

TAlphaShowHide::~TAlphaShowHide() = default;

void TAlphaShowHide::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (m_ownEvents) {
        if (active)
            OwnerForm->installEventFilter(this);
        else
            OwnerForm->removeEventFilter(this);
    }
    if (!active && (m_effect || m_ownEvents)) {
        // The saved handlers come back: the owner shows at full strength again.
        setAlpha(255);
    }
}

void TAlphaShowHide::HookCreate()
{
    setAlpha(0);
}

void TAlphaShowHide::HookActivate()
{
    for (int value : Fade::inSequence(DeltaAlpha, MaxAlpha))
        setAlpha(value);
}

void TAlphaShowHide::HookHide()
{
    for (int value : Fade::outSequence(DeltaAlpha, MaxAlpha))
        setAlpha(value);
}

bool TAlphaShowHide::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == OwnerForm && m_active) {
        if (event->type() == QEvent::Show) {
            // The show event comes before the window is on screen: start it
            // transparent and fade in once it is there, not on a window
            // manager's activation, which some desktops never send.
            HookCreate();
            QTimer::singleShot(0, this, [this] {
                if (m_active && OwnerForm->isVisible())
                    HookActivate();
            });
        } else if (event->type() == QEvent::Close && OwnerForm->isVisible()) {
            HookHide();
        }
    }
    return QObject::eventFilter(watched, event);
}

void TAlphaShowHide::setAlpha(int alpha)
{
    m_alpha = alpha;
    m_log << alpha;
    if (!OwnerForm)
        return;
    if (m_ownEvents && OwnerForm->isWindow()) {
        OwnerForm->setWindowOpacity(alpha / 255.0);
    } else if (alpha >= 255) {
        // A fully opaque screen draws without the effect: Qt does not repaint
        // opaque children (a filled radio group, a title bar) of a widget that
        // carries one when a screen above it goes away, and they would keep
        // the last picture of that screen's fade.
        if (m_effect) {
            OwnerForm->setGraphicsEffect(nullptr);
            m_effect = nullptr;
        }
    } else {
        if (!m_effect) {
            m_effect = new QGraphicsOpacityEffect(OwnerForm);
            OwnerForm->setGraphicsEffect(m_effect);
        }
        m_effect->setOpacity(alpha / 255.0);
    }
    if (OwnerForm->isVisible())
        OwnerForm->repaint();
}
