#pragma once
// Small pieces the screens share.
#include "shell/ButtonLooks.h"

#include <QRect>
#include <QString>

class ClickLabel;
class ImageButton;
class QWidget;

namespace ScreenParts
{

// Gives button its look. The polls ask for the same look ten times a second,
// so an unchanged look is not read from disk again.
void showLook(ImageButton *button, ButtonLook look);

// Enabled state and visibility in one call, as the screens set them together.
void setUsable(QWidget *widget, bool enabled, bool visible);

// A clickable yellow caption (24 px, bold, transparent) that greys when disabled.
ClickLabel *yellowCaption(QWidget *parent, const QString &name, const QString &text, const QRect &geometry);

// The subtest's title in the band at the top of the background.
void title(QWidget *parent, const QString &text);

} // namespace ScreenParts
