#pragma once
// Fonts and colours the screens share.
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace ScreenStyle
{

// Arial Rounded MT Bold where installed, else a rounded free face, else the default sans.
QFont captionFont(int pixelSize, bool bold = true);
// Tahoma where installed; elsewhere a face of similar width (Liberation Sans,
// then DejaVu Sans), so captions fit their places.
QFont tahomaFont(int pixelSize, bool bold = false);
QLabel *caption(QWidget *parent, const QString &name, const QString &text, const QRect &geometry,
                int pixelSize, const QColor &colour, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
                bool bold = true);
inline const QColor Yellow{255, 255, 0};

// Puts text on button as a caption that wraps between words inside the
// button, in bold at the largest size up to maxPixelSize at which it stands
// whole. The caption is the child QLabel named "caption"; the button keeps
// the text as its accessible name. Its colour comes from the button's style
// sheet rule for "QPushButton QLabel".
QLabel *wrappedCaption(QPushButton *button, const QString &text, int maxPixelSize = 12);
// Whether text, wrapped between words, stands whole inside label.
bool fitsWrapped(const QLabel *label);

// The report windows' zoom caption "Zoom:" (bold, the light 3-D colour) with
// its top-left corner at topLeft, and their zoom list at topLeft, at least
// minWidth wide and wide enough for its longest entry. Both use the toolbar's
// small type (11 px), so caption and list stay clear of their neighbours.
QLabel *zoomCaption(QWidget *toolbar, const QPoint &topLeft);
void fitZoomList(QComboBox *list, const QPoint &topLeft, int minWidth);

} // namespace ScreenStyle
