/*
 * Stateless helpers that give widgets of different screens the same look and behaviour.
 */
#include "shell/ui/ScreenParts.h"

#include "shell/ui/ClickLabel.h"
#include "shell/ui/ImageButton.h"
#include "shell/ui/ScreenStyle.h"

namespace ScreenParts
{

// Compares with the button's current look first, so setLook() runs only on a real change.
void showLook(ImageButton *button, ButtonLook look)
{
    if (button->look() != look)
        button->setLook(look);
}

void setUsable(QWidget *widget, bool enabled, bool visible)
{
    widget->setEnabled(enabled);
    widget->setVisible(visible);
}

ClickLabel *yellowCaption(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *label = new ClickLabel(parent, name, text);
    label->setGeometry(geometry);
    label->setFont(ScreenStyle::captionFont(24, true));
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = label->palette();
    // Active and Inactive are set separately, because Qt picks the colour group by window
    // activation; with Active alone the caption could change colour when its window loses focus.
    pal.setColor(QPalette::Active, QPalette::WindowText, ScreenStyle::Yellow);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, ScreenStyle::Yellow);
    // The Disabled group makes the caption grey through setEnabled(false) alone, without
    // restyling.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(pal);
    return label;
}

void title(QWidget *parent, const QString &text)
{
    ScreenStyle::caption(parent, QStringLiteral("title"), text, {40, 36, 480, 40}, 29, ScreenStyle::Yellow);
}

} // namespace ScreenParts
