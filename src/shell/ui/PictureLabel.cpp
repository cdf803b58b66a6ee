/*
 * Setting a picture only drops the cached pixmap; the next paint fetches a new one, and a null
 * pixmap leaves the drawing to QLabel.
 */
#include "shell/ui/PictureLabel.h"

#include <QPainter>

void PictureLabel::setPicture(const ScreenPictures::Picture &picture)
{
    m_picture = picture;
    m_pixmap = QPixmap();
    update();
}

void PictureLabel::paintEvent(QPaintEvent *event)
{
    if (m_pixmap.isNull())
        m_pixmap = m_picture.pixmap();
    if (m_pixmap.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(contentsRect(), m_pixmap);
}
