/*
 * Paints the button glyphs, the program icon and the publisher's logo with QPainter, and passes
 * requests for the tool's font on to ScreenStyle. glyph() wraps the pixmap from drawGlyph(), which
 * chooses a motif by key and composes most of them from a shared sheet and badge. Nothing is
 * cached, so every call paints anew, and as with any QPixmap the GUI application object must exist
 * first.
 */
#include "combiner/ui/SetbouwerGlyphs.h"

#include "shell/ui/ScreenStyle.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

namespace SetbouwerGlyphs
{

namespace
{

// The two subtests keep one colour each, so the add and delete buttons show
// at a glance which kind of result files the combined file holds.
QColor subtestColour(const QString &key)
{
    // Goes by the end of the key, so "addFV" is blue and whatever does not end in "FV" is green.
    return key.endsWith(QStringLiteral("FV")) ? QColor(0, 92, 175) : QColor(0, 128, 72);
}

void drawSheet(QPainter &p, const QColor &edge)
{
    // The outline cuts off the top right corner between (14, 2) and (19, 7); the two short lines
    // after it draw the fold. The painter keeps the pen and brush set here, so callers choose
    // their own before drawing on.
    QPainterPath sheet;
    sheet.moveTo(4, 2);
    sheet.lineTo(14, 2);
    sheet.lineTo(19, 7);
    sheet.lineTo(19, 22);
    sheet.lineTo(4, 22);
    sheet.closeSubpath();
    p.setPen(QPen(edge, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawLine(QPointF(14, 2), QPointF(14, 7));
    p.drawLine(QPointF(14, 7), QPointF(19, 7));
    p.setPen(QPen(edge.lighter(150), 1));
    for (int y = 10; y <= 18; y += 4)
        p.drawLine(7, y, 15, y);
}

void drawBadge(QPainter &p, const QColor &colour, bool plus)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The circle has its centre at (17, 17), where the bars of the minus and plus cross. It covers
    // part of the sheet, so it has to be drawn after it.
    p.drawEllipse(QRectF(11, 11, 12, 12));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 17), QPointF(20, 17));
    if (plus)
        p.drawLine(QPointF(17, 14), QPointF(17, 20));
}

QPixmap drawGlyph(const QString &key)
{
    QPixmap pixmap(24, 24);
    // A new pixmap has undefined content, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (key == u"save") {
        p.setPen(QPen(QColor(40, 40, 90), 1.2));
        p.setBrush(QColor(70, 90, 160));
        p.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3, 12, 7));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(6, 14, 12, 7));
    } else if (key == u"syntax") {
        drawSheet(p, QColor(120, 60, 0));
        QFont font;
        font.setPixelSize(9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(160, 0, 0));
        p.drawText(QRectF(4, 9, 15, 13), Qt::AlignCenter, QStringLiteral("{ }"));
    } else if (key == u"datafile") {
        // A sheet with a table on it: cases and variables.
        drawSheet(p, QColor(0, 90, 60));
        p.setPen(QPen(QColor(0, 110, 70), 1));
        // Rows at 9.5, 12.5, 15.5 and 18.5: the half steps centre a one-pixel pen on a pixel row,
        // which keeps the lines sharp under antialiasing.
        for (int row = 0; row < 4; ++row)
            p.drawLine(QPointF(6, 9.5 + 3 * row), QPointF(17, 9.5 + 3 * row));
        p.drawLine(QPointF(10.5, 8), QPointF(10.5, 19));
    } else {
        // Also catches unknown keys: anything that does not start with "add" gets the red minus
        // badge.
        drawSheet(p, QColor(60, 60, 60));
        drawBadge(p, key.startsWith(QStringLiteral("add")) ? subtestColour(key) : QColor(190, 30, 30),
                  key.startsWith(QStringLiteral("add")));
    }
    return pixmap;
}

} // namespace

QIcon glyph(const QString &key)
{
    return QIcon(drawGlyph(key));
}

QPixmap programIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is drawn on a 32 x 32 grid, so size 48 scales it by 1.5. Dividing by 32.0
    // keeps the fraction.
    p.scale(size / 32.0, size / 32.0);
    // Three stacked sheets: many result files become one.
    const QColor colours[] = {QColor(0, 128, 72), QColor(0, 92, 175), QColor(128, 0, 0)};
    // Each sheet shifts by 4, to 3, 7 and 11, and covers part of the one before. The letters go in
    // the rectangle of the last, topmost sheet.
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(colours[i]);
        p.drawRoundedRect(QRectF(3 + 4 * i, 3 + 4 * i, 18, 18), 3, 3);
    }
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(11, 11, 18, 18), Qt::AlignCenter, QStringLiteral("SB"));
    return pixmap;
}

QPixmap publisherLogo(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 0, 0));
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 8.0, size / 8.0);
    p.setPen(Qt::white);
    QFont font;
    // Multiplies before dividing, as 2 / 3 alone would be 0 in whole numbers; a size of 36 gives
    // letters of 24 pixels and, above, corners of 4.5.
    font.setPixelSize(size * 2 / 3);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("K"));
    return pixmap;
}

QFont tahoma(int pixelSize, bool bold)
{
    return ScreenStyle::tahomaFont(pixelSize, bold);
}

} // namespace SetbouwerGlyphs
