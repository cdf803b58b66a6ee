#pragma once
// Small pieces the screens share.
#include <QRect>
#include <QString>

class ClickLabel;
class ImageButton;
class QWidget;

namespace ScreenParts
{

// Shows a picture from Graphics/Buttons. The polls ask for the same picture
// ten times a second, so an unchanged picture is not read from disk again.
void showPicture(ImageButton *button, const QString &name);

// Enabled state and visibility in one call, as the screens set them together.
void setUsable(QWidget *widget, bool enabled, bool visible);

// A clickable yellow caption (24 px, bold, transparent) that greys when disabled.
ClickLabel *yellowCaption(QWidget *parent, const QString &name, const QString &text, const QRect &geometry);

// The subtest's title in the band at the top of the background.
void title(QWidget *parent, const QString &text);

} // namespace ScreenParts
