#pragma once
// Records one report page as a Windows enhanced metafile, drawn in logical
// units of 0.01 mm with the origin at the top-left corner of the paper and y
// pointing down, the form that existing .krp page files hold, so old and new
// pages read alike. The result is a complete EMF byte stream that Windows,
// LibreOffice and our own EmfPlayer draw alike.
//
// The drawing model is that of a Windows canvas: a current font, pen, brush,
// text colour and background mode, and a current position. Text widths come
// from the font's design metrics (see ReportFont), and every text record
// carries its per-character advances, so a page has the same layout on every
// machine and survives font substitution when it is played elsewhere.
//
// Needs a QGuiApplication (fonts).
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

struct EmfFont {
    QString face = QStringLiteral("Calibri");
    qreal pointSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // The font's character height in 0.01 mm (12 pt = 423): the magnitude of
    // the negative height stored in the font record.
    int emHeight() const;
    bool operator==(const EmfFont &other) const = default;
};

class EmfWriter
{
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Baseline, Bottom };
    enum class PenStyle { Solid, Dash, Dot, Null };
    enum class BackgroundMode { Transparent, Opaque };

    // pageSize in 0.01 mm (A4 portrait: 21000 x 29700).
    explicit EmfWriter(const QSize &pageSize);
    ~EmfWriter();
    EmfWriter(const EmfWriter &) = delete;
    EmfWriter &operator=(const EmfWriter &) = delete;

    QSize pageSize() const;
    // The reference device the page is recorded against (see EmfWriter.cpp).
    QSize referenceDevicePixels() const;
    QSize referenceDeviceMillimeters() const;

    // Current drawing state. A new page starts as a fresh Windows device
    // context does: black hairline pen, white brush, black text on an opaque white
    // background; the font starts as Calibri 12 pt.
    void setFont(const EmfFont &font);
    void setFont(const QString &face, qreal pointSize, bool bold = false, bool italic = false,
                 bool underline = false);
    EmfFont font() const;
    void setTextColor(const QColor &color);
    QColor textColor() const;
    void setBackgroundMode(BackgroundMode mode);
    void setBackgroundColor(const QColor &color);

    // width in 0.01 mm; 0 is the thinnest line the output device can draw.
    void setPen(const QColor &color, int width, PenStyle style = PenStyle::Solid);
    void setNoPen();
    void setBrush(const QColor &color);
    void setNoBrush();

    // Measurements of the current font, in 0.01 mm. textWidth is exactly the
    // width textOut will advance over (the sum of the stored advances).
    int textWidth(const QString &text) const;
    // Height of a line of the current font (ascent + descent), as a Windows
    // canvas reports the height of a text.
    int textHeight() const;
    int ascent() const;
    int descent() const;

    // Text with its reference point at p: the horizontal alignment says which
    // end (or the middle) of the text is at p.x, the vertical one whether p.y is
    // the top of the cell, the baseline or the bottom of the cell. The text is
    // drawn on the background colour when the background mode is opaque.
    void textOut(const QPoint &p, const QString &text, HAlign h = HAlign::Left, VAlign v = VAlign::Top);
    // Text with its top-left corner at p, clipped to clip; with opaque the clip
    // rectangle is first filled with the background colour.
    void textRect(const QRect &clip, const QPoint &p, const QString &text, bool opaque);

    void moveTo(const QPoint &p);
    void lineTo(const QPoint &p);
    void line(const QPoint &from, const QPoint &to);
    QPoint currentPosition() const;

    // Rectangles cover x from left() to left() + width() and y likewise
    // (right and bottom edges exclusive, as on a Windows canvas).
    // Outlined with the pen, filled with the brush.
    void rectangle(const QRect &r);
    // Filled with color, no outline; the current pen and brush are unchanged.
    void fillRect(const QRect &r, const QColor &color);
    void polygon(const QPolygon &points);
    void polyline(const QPolygon &points);

    // The image scaled to fill target, stored as a 24-bit bitmap; transparent
    // parts are composed onto white.
    void drawImage(const QRect &target, const QImage &image);

    // Restricts drawing to r (intersected with an enclosing clip) until popClip.
    // popClip ends the clip only: font, pen, brush and colours stay as last set.
    void pushClip(const QRect &r);
    void popClip();

    // Closes the page and returns the EMF. The writer is empty afterwards.
    QByteArray finish();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
