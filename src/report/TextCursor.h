#pragma once
// The report's text cursor: a pen on an EmfWriter page that writes lines in
// the report's fonts, in 0.01 mm.
#include <QString>
#include <QtGlobal>

class EmfWriter;

namespace Report
{

// The blocks are laid out in two units: charWidth, the width of "A" in a
// screen font, and pixelsPerCm, pixels per centimetre, both taken as page
// units. Measured on the screen they would move the particulars and the score
// block with the leader's screen settings; pages must look the same on every
// machine, so both are fixed here. pixelsPerCm is what a 96 dpi screen gives
// (96 / 2.54 rounded); charWidth is chosen so that the longest label of the
// particulars, "Geboortedatum [dd-mm-jjjj]" in Calibri 12, ends before the
// colon column (2 pixelsPerCm + 825 charWidth) and the three score cells
// (x + 3 mm, 3 x 60 mm + 2 mm) stay inside the 194 mm frame.
constexpr int FixedCharWidth = 9;
constexpr int FixedPixelsPerCm = 38;

// The report window's text cursor. Coordinates in 0.01 mm.
class TextCursor
{
public:
    explicit TextCursor(EmfWriter &page);

    EmfWriter &page;
    // Where the current line starts (indents move it) and its top.
    int x = 0;
    int y = 0;
    // The line height of the font last chosen by setTitleFont, beginHeading,
    // setBodyFont or setSmallFont.
    int lineHeight = 0;
    int charWidth = FixedCharWidth;
    int pixelsPerCm = FixedPixelsPerCm;

    // The two layout units as each block takes them before it starts.
    void useFixedUnits();

    void setTitleFont();
    // The heading font, with half a line of space above the heading.
    void beginHeading();
    // The body and small fonts also set the text colour back to black.
    void setBodyFont();
    void setSmallFont();
    void setBold();
    // Size only; lineHeight keeps the value of the last font setting.
    void setPointSize(qreal points);

    void newLine();
    void write(const QString &text);
    void writeLine(const QString &text);
    // Moves the line start by a number of character widths.
    void indent(int chars);
    void outdent(int chars);
    void penTo(int left, int top);
    int penX() const { return m_penX; }

private:
    int m_penX = 0;
};

} // namespace Report
