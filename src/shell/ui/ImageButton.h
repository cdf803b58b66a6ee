#pragma once
// A picture that acts as a button. Its look changes with its state (idle,
// pressed, highlighted); a disabled button keeps its last look unchanged and
// ignores clicks.
#include "shell/ButtonLooks.h"
#include "shell/ui/ScreenPictures.h"

#include <QPixmap>
#include <QWidget>

class ImageButton : public QWidget
{
    Q_OBJECT
public:
    ImageButton(QWidget *parent, const QString &objectName, const QRect &geometry);

    // Loads the look's picture from the program folder; throws KspError when it is missing.
    void setLook(ButtonLook look);
    ButtonLook look() const { return m_look; }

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
    ButtonLook m_look = ButtonLook::None;
    bool m_pressed = false;
};
