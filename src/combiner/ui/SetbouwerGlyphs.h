#pragma once
// Setbouwer's pictures are drawn here rather than loaded: the tool has no
// program folder of its own besides its help file.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace SetbouwerGlyphs {

// 24 x 24 button glyphs: "save", "syntax", "addFV", "deleteFV", "addFW", "deleteFW".
QIcon glyph(const QString &key);
// The program's icon (also shown in the about box).
QPixmap programIcon(int size = 32);
// The publisher's logo in the about box.
QPixmap publisherLogo(const QSize &size);

} // namespace SetbouwerGlyphs
