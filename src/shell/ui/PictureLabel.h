#pragma once
// A label that shows a picture stretched over its area, decoded when it is
// first drawn: a background replaced before its screen is drawn costs nothing.
#include "shell/ui/ScreenPictures.h"

#include <QLabel>
#include <QPixmap>

class PictureLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PictureLabel(QWidget *parent = nullptr) : QLabel(parent) {}
    void setPicture(const ScreenPictures::Picture &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ScreenPictures::Picture m_picture;
    QPixmap m_pixmap;
};
