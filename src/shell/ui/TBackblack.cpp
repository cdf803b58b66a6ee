/*
 * Sets up the black 800 x 600 backdrop, registers it as the host of all screens and runs the main
 * menu on it; the end of the menu's showing is announced as programEnded.
 */
#include "shell/ui/TBackblack.h"

#include "shell/ui/Forms.h"
#include "shell/ui/ScreenStack.h"
#include "shell/ui/TKSPMAINForm.h"

#include <QApplication>

TBackblack::TBackblack()
{
    setObjectName(QStringLiteral("Backblack"));
    setWindowTitle(QStringLiteral("Klankspoor"));
    setWindowFlag(Qt::FramelessWindowHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(800, 600);
    ScreenStack::instance().setHost(this);
}

void TBackblack::FormActivate()
{
    // Later activations must not show the menu again.
    if (m_activated)
        return;
    m_activated = true;
    forms().KSPMAINForm->ShowModal([this](ModalResult) {
        forms().KSPMAINForm->Hide();
        emit programEnded();
    });
}
