/*
 * Sets up a black frameless 800 by 600 window as host of the screen stack, and announces its first
 * activation.
 */
#include "app/Backdrop.h"

#include "shell/ui/KspScreen.h"
#include "shell/ui/ScreenStack.h"

#include <QApplication>

Backdrop::Backdrop()
{
    setObjectName(QStringLiteral("backdrop"));
    setWindowTitle(QStringLiteral("Klankspoor"));
    setWindowFlag(Qt::FramelessWindowHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(800, 600);
    ScreenStack::instance().setHost(this);
}

void Backdrop::onActivate()
{
    if (m_activated)
        return;
    // Set before the signal, so a slot that calls onActivate() again finds it done.
    m_activated = true;
    emit firstActivated();
}
