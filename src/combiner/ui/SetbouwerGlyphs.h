#pragma once
// Setbouwer's pictures are drawn here rather than loaded: the tool has no
// program folder of its own besides its help file. Its face lives here too.
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace SetbouwerGlyphs
{

// 24 x 24 button glyphs: "save", "syntax", "datafile", "addFV", "deleteFV", "addFW", "deleteFW".
QIcon glyph(const QString &key);
// The program's icon (also shown in the about box).
QPixmap programIcon(int size = 32);
// The publisher's logo in the about box.
QPixmap publisherLogo(int size);
// The tool's face: Tahoma, or a face of similar width where it is missing.
QFont tahoma(int pixelSize, bool bold = false);

} // namespace SetbouwerGlyphs
