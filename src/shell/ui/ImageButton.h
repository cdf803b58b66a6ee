#pragma once
// A picture that acts as a button. Its picture is swapped per state
// (idle "off", pressed "on", highlighted "red"); a disabled button keeps its
// last picture unchanged and ignores clicks.
#include "shell/ui/ScreenPictures.h"

#include <QPixmap>
#include <QWidget>

class ImageButton : public QWidget
{
    Q_OBJECT
public:
    ImageButton(QWidget *parent, const QString &objectName, const QRect &geometry);

    // Loads name from the program folder's Graphics/Buttons; throws KspError when missing.
    void loadPicture(const QString &name);
    void setPicture(const ScreenPictures::Picture &picture, const QString &name = {});
    // The file name of the picture shown now (tests and the screens' own checks read it).
    QString pictureName() const { return m_pictureName; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Decoded when first drawn: buttons of screens not yet shown take no memory.
    ScreenPictures::Picture m_picture;
    QPixmap m_pixmap;
    QString m_pictureName;
    bool m_pressed = false;
};
