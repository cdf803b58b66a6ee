/*
 * Turns a left press followed by a left release inside the label into clicked(); a release outside
 * it cancels the click.
 */
#include "shell/ui/ClickLabel.h"

#include <QMouseEvent>

ClickLabel::ClickLabel(QWidget *parent, const QString &objectName, const QString &text) : QLabel(text, parent)
{
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal goes out, so another click needs a new press.
    m_pressed = false;
    if (click && isEnabled())
        emit clicked();
}
