#include "shell/ui/TAlphaShowHide.h"

#include "shell/FadeSequence.h"
#include "shell/ui/KspScreen.h"

#include <QGraphicsOpacityEffect>

TAlphaShowHide::TAlphaShowHide(KspScreen *owner) : QObject(owner), OwnerForm(owner) {}

TAlphaShowHide::~TAlphaShowHide() = default;

void TAlphaShowHide::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active && m_effect) {
        // The saved handlers come back: the screen shows at full strength again.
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

void TAlphaShowHide::setAlpha(int alpha)
{
    m_alpha = alpha;
    m_log << alpha;
    if (!OwnerForm)
        return;
    if (!m_effect) {
        m_effect = new QGraphicsOpacityEffect(OwnerForm);
        OwnerForm->setGraphicsEffect(m_effect);
    }
    m_effect->setOpacity(alpha / 255.0);
    if (OwnerForm->isVisible())
        OwnerForm->repaint();
}
