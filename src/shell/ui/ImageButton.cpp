/*
 * Draws the picture of the current look over the whole widget and reports a left press and release
 * inside it as clicked(). Setting a look fetches the picture; the first paint after that makes the
 * pixmap, which later paints reuse.
 */
#include "shell/ui/ImageButton.h"

#include "shell/Paths.h"
#include "shell/ui/ScreenPictures.h"

#include <QMouseEvent>
#include <QPainter>

ImageButton::ImageButton(QWidget *parent, const QString &objectName, const QRect &geometry) : QWidget(parent)
{
    setObjectName(objectName);
    setGeometry(geometry);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageButton::setLook(ButtonLook look)
{
    // Loaded first: if this throws, the old picture, pixmap and look all stay.
    m_picture = ScreenPictures::load(Folders::Buttons, buttonPictureFile(look));
    // A null pixmap makes the next paint decode the new picture.
    m_pixmap = QPixmap();
    m_look = look;
    update();
}

void ImageButton::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull())
        m_pixmap = m_picture.pixmap();
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    // At 150 % the double-size picture is scaled down; smoothly, not by dropping pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_pixmap);
}

void ImageButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void ImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && isEnabled())
        emit clicked();
}
