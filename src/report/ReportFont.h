#pragma once
// One font of a report page, measured the same way on every machine.
//
// Text widths are stored in the page (the Dx array of every text record), so
// they must not depend on the screen, the hinting settings or the font
// engine's rounding: advances come from the font's design metrics scaled
// linearly to the em size, and the ascent and descent from the OS/2 table's
// Windows metrics, the values the Windows text functions use for the cell of a
// line. Sizes are in whatever unit the caller draws in (0.01 mm for the page
// writer, logical units for the player).
//
// Needs a QGuiApplication (the font database).
#include <QList>
#include <QRawFont>
#include <QString>

class ReportFont
{
public:
    ReportFont(const QString &face, qreal emSize, bool bold, bool italic);

    // The family actually used: the face itself when installed, else a
    // metric-compatible substitute (Calibri -> Carlito, Arial -> Liberation Sans, ...).
    static QString resolveFamily(const QString &face);

    bool isValid() const { return m_raw.isValid(); }
    QString family() const { return m_family; }
    qreal emSize() const { return m_emSize; }

    // Cell metrics at the em size.
    qreal ascent() const { return m_ascent; }
    qreal descent() const { return m_descent; }
    // Average character width (OS/2 xAvgCharWidth) at the em size, the unit of a font's "width".
    qreal averageCharWidth() const { return m_averageCharWidth; }
    // Em size of a font whose cell height (ascent + descent) is cellHeight.
    qreal emForCellHeight(qreal cellHeight) const;

    // One advance per UTF-16 unit; the second unit of a surrogate pair gets 0.
    QList<qreal> advances(const QString &text) const;
    // One glyph per UTF-16 unit, matching advances(); the second unit of a pair gets glyph 0.
    QList<quint32> glyphs(const QString &text) const;
    QList<qreal> glyphAdvances(const QList<quint32> &glyphs) const;

    // Number of glyphs in the font (glyph indexes run from 0 to this - 1).
    quint32 glyphCount() const { return m_glyphCount; }

    // The raw font at the em size, or at pixelSize when one is given, for drawing.
    QRawFont rawFont(qreal pixelSize = 0) const;

private:
    QString m_family;
    qreal m_emSize = 0;
    qreal m_unitsPerEm = 2048;
    qreal m_ascent = 0;
    qreal m_descent = 0;
    qreal m_averageCharWidth = 0;
    quint32 m_glyphCount = 0;
    QRawFont m_raw; // at pixel size = units per em, so advances are in font units
};
