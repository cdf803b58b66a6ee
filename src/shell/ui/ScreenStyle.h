#pragma once
// Fonts and colours the screens share.
#include <QColor>
#include <QFont>
#include <QLabel>

namespace ScreenStyle {

// Arial Rounded MT Bold where installed, else a rounded free face, else the default sans.
QFont captionFont(int pixelSize, bool bold = true);
QLabel *caption(QWidget *parent, const QString &name, const QString &text, const QRect &geometry, int pixelSize,
                const QColor &colour, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool bold = true);
inline const QColor Yellow{255, 255, 0};

} // namespace ScreenStyle
