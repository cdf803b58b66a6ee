/*
 * Gives a widget its startup look through window flags, a fixed size and its own palette, then
 * positions it.
 */
#include "app/StartupFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void frameAsStartupWindow(QWidget *window)
{
    window->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setFixedSize(800, 600);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, Qt::black);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    // The top-left corner is the screen centre minus half of 800 x 600; without a primary screen
    // the window is not moved.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->geometry().center() - QPoint(400, 300));
}
