/*
 * Lays text out line by line on an EmfWriter page, keeping two positions: the line start x, y and
 * a pen that runs along the line as text is written. Choosing a title, heading, body or small font
 * stores its line height for the next newLine, so the font has to be set before the lines it
 * shapes.
 */
#include "report/TextCursor.h"

#include "report/EmfWriter.h"

namespace Report
{

namespace
{
const QString kFace = QStringLiteral("Calibri");
} // namespace

TextCursor::TextCursor(EmfWriter &target) : page(target) {}

void TextCursor::useFixedUnits()
{
    charWidth = FixedCharWidth;
    pixelsPerCm = FixedPixelsPerCm;
}

void TextCursor::setTitleFont()
{
    page.setFont(kFace, 28, true);
    lineHeight = page.textHeight();
}

void TextCursor::beginHeading()
{
    page.setFont(kFace, 16, true);
    lineHeight = page.textHeight();
    y += lineHeight / 2;
    penTo(x, y);
}

void TextCursor::setBodyFont()
{
    page.setFont(kFace, 12);
    page.setTextColor(Qt::black);
    lineHeight = page.textHeight();
}

void TextCursor::setSmallFont()
{
    page.setFont(kFace, 8);
    page.setTextColor(Qt::black);
    lineHeight = page.textHeight();
}

void TextCursor::setBold()
{
    EmfFont font = page.font();
    font.bold = true;
    page.setFont(font);
}

void TextCursor::setPointSize(qreal points)
{
    EmfFont font = page.font();
    font.pointSize = points;
    page.setFont(font);
}

void TextCursor::newLine()
{
    // The pen goes back to x, the indented line start, not to the page's edge.
    y += lineHeight;
    penTo(x, y);
}

void TextCursor::write(const QString &text)
{
    page.textOut(QPoint(m_penX, y), text);
    // The pen advances by the text just drawn, so further writes join up on one line.
    m_penX += page.textWidth(text);
}

void TextCursor::writeLine(const QString &text)
{
    write(text);
    newLine();
}

void TextCursor::indent(int chars)
{
    x += chars * charWidth;
    penTo(x, y);
}

void TextCursor::outdent(int chars)
{
    x -= chars * charWidth;
    penTo(x, y);
}

void TextCursor::penTo(int left, int top)
{
    m_penX = left;
    page.moveTo(QPoint(left, top));
}

} // namespace Report
