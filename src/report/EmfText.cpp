#include "report/EmfPlayback.h"

#include "shell/TextFile.h"

#include <QGlyphRun>

// Text records: fonts, placement, alignment, spacing and clipping of text.

namespace EmfPlayback
{

std::shared_ptr<ReportFont> Playback::fontFor(const FontData &font, qreal em)
{
    const QString key = font.face + u'|' + QString::number(font.weight >= 600) + u'|' +
                        QString::number(font.italic) + u'|' + QString::number(em, 'g', 10);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        if (m_fonts.size() > 256)
            m_fonts.clear();
        it =
            m_fonts.insert(key, std::make_shared<ReportFont>(font.face, em, font.weight >= 600, font.italic));
    }
    return *it;
}

void Playback::drawText(const Rec &r, quint64 t, bool wide, bool rectAlwaysPresent)
{
    // EmrText: reference, nChars, offString, options, [rectangle], offDx.
    // Text inside a path bracket would only add outlines to the path; pages
    // do not use that, so it is left out rather than painted.
    if (!r.has(t, 20) || m_inPath)
        return;
    QPointF reference = r.pointL(t);
    const quint32 nChars = r.u32(t + 8);
    const quint32 offString = r.u32(t + 12);
    const quint32 options = r.u32(t + 16);
    std::optional<QRectF> rect;
    quint64 dxField = t + 20;
    if (rectAlwaysPresent || !(options & ETO_NO_RECT)) {
        if (!r.has(t + 20, 20))
            return;
        rect = r.rectL(t + 20);
        dxField = t + 36;
    }
    const quint32 offDx = r.u32(dxField);

    QString text;
    QList<quint32> glyphIds;
    const bool glyphIndex = options & ETO_GLYPH_INDEX;
    if (nChars > 0) {
        const quint64 bytes = quint64(nChars) * (wide ? 2 : 1);
        if (!r.has(offString, bytes) || !m_budget.work(nChars))
            return;
        if (wide) {
            text.resize(nChars);
            for (quint32 i = 0; i < nChars; ++i)
                text[i] = QChar(r.u16(offString + quint64(i) * 2));
        } else {
            text = TextFile::decode1252(
                QByteArray(reinterpret_cast<const char *>(r.p + offString), qsizetype(nChars)));
        }
        if (glyphIndex) {
            for (QChar c : std::as_const(text))
                glyphIds.append(c.unicode());
        }
    }

    const bool updateCp = m_dc.textAlign & TA_UPDATECP;
    if (updateCp)
        reference = m_dc.position;

    const QTransform logical = logicalToDevice();
    if (!finite(logical * m_deviceToTarget))
        return;

    // ETO_OPAQUE fills the rectangle even without text (a common way to fill).
    if ((options & ETO_OPAQUE) && rect && rect->width() > 0 && rect->height() > 0)
        fillLogicalRect(*rect, m_dc.bkColor);
    if (text.isEmpty())
        return;

    // Font size in logical units: negative heights are the character (em)
    // height, positive ones the cell height.
    qreal em;
    const FontData &fd = m_dc.font;
    if (fd.height < 0) {
        em = -qreal(fd.height);
    } else if (fd.height > 0) {
        em = fontFor(fd, fd.height)->emForCellHeight(fd.height);
    } else {
        const qreal scale = logicalScale();
        em = scale > 0 ? (12.0 / 72.0 * 25.4 * m_devicePerMm) / scale : 0;
    }
    if (!(em > 0) || !std::isfinite(em))
        return;
    const std::shared_ptr<ReportFont> font = fontFor(fd, em);
    if (!font->isValid())
        return;

    // Text runs along the logical x axis but stays upright on the device even
    // when the mapping mode has y pointing up.
    const QPointF origin = logical.map(reference);
    QPointF ex = logical.map(reference + QPointF(1, 0)) - origin;
    QPointF ey = logical.map(reference + QPointF(0, 1)) - origin;
    if (ex.x() * ey.y() - ex.y() * ey.x() < 0)
        ey = -ey;
    QTransform local(ex.x(), ex.y(), ey.x(), ey.y(), origin.x(), origin.y());
    if (fd.escapement != 0)
        local = QTransform().rotate(-(fd.escapement % 3600) / 10.0) * local;
    const QTransform toTarget = local * m_deviceToTarget;
    if (!finite(toTarget) || !toTarget.isInvertible())
        return;
    const qreal targetEm = std::hypot(toTarget.m21(), toTarget.m22()) * em;
    if (targetEm > 20000) // a damaged height, not a real font
        return;

    // Advances: the stored Dx array when it is there, else the font's own.
    const qsizetype n = text.size();
    QList<qreal> advances;
    const bool pdy = options & ETO_PDY;
    const quint64 dxStride = pdy ? 8 : 4;
    if (offDx != 0 && r.has(offDx, quint64(n) * dxStride)) {
        advances.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            advances.append(r.i32(offDx + quint64(i) * dxStride));
    } else {
        advances = glyphIndex ? font->glyphAdvances(glyphIds) : font->advances(text);
    }
    qreal total = 0;
    for (qreal a : std::as_const(advances))
        total += a;

    qreal x0 = 0;
    if ((m_dc.textAlign & TA_CENTER) == TA_CENTER)
        x0 = -total / 2;
    else if (m_dc.textAlign & TA_RIGHT)
        x0 = -total;
    qreal baseline = font->ascent();
    if ((m_dc.textAlign & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (m_dc.textAlign & TA_BOTTOM)
        baseline = -font->descent();

    m_painter.save();
    bool visible = true;
    if ((options & ETO_CLIPPED) && rect) {
        if (rect->width() <= 0 || rect->height() <= 0) {
            visible = false;
        } else {
            m_painter.setTransform(logical * m_deviceToTarget);
            m_painter.setClipRect(*rect, Qt::IntersectClip);
        }
    }
    if (visible) {
        m_painter.setTransform(toTarget);
        visible = paints(QRectF(std::min(x0, x0 + total), baseline - font->ascent(), std::abs(total),
                                font->ascent() + font->descent()));
    }
    if (visible) {
        if (m_dc.bkMode == OPAQUE)
            m_painter.fillRect(QRectF(std::min(x0, x0 + total), baseline - font->ascent(), std::abs(total),
                                      font->ascent() + font->descent()),
                               m_dc.bkColor);

        const QList<quint32> glyphs = glyphIndex ? glyphIds : font->glyphs(text);
        const quint32 glyphCount = font->glyphCount();
        QList<quint32> runGlyphs;
        QList<QPointF> positions;
        qreal x = x0;
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text.at(i);
            const bool skip = !glyphIndex && (c.isLowSurrogate() || c.unicode() < 0x20);
            const QPointF at(x, baseline);
            // Damaged advances can throw glyphs far off the page, beyond what
            // the text engine's fixed-point coordinates hold.
            const QPointF onTarget = toTarget.map(at);
            const bool placeable =
                std::abs(x) < 1e6 && std::abs(onTarget.x()) < 1e6 && std::abs(onTarget.y()) < 1e6;
            if (!skip && placeable && i < glyphs.size()) {
                runGlyphs.append(glyphs[i] < glyphCount ? glyphs[i] : 0);
                positions.append(at);
            }
            x += i < advances.size() ? advances[i] : 0;
        }
        if (!runGlyphs.isEmpty()) {
            // Glyphs come from a raw font of at most kMaxDrawEm units that the
            // painter scales up: Windows' font engines cannot be made at
            // absurd sizes (a damaged height), and Qt then draws with a
            // stand-in engine that crashes on the first glyph.
            const qreal drawScale = em > kMaxDrawEm ? em / kMaxDrawEm : 1;
            const QRawFont raw = font->rawFont(em / drawScale);
            if (drawScale > 1) {
                m_painter.setTransform(QTransform::fromScale(drawScale, drawScale) * toTarget);
                for (QPointF &position : positions)
                    position /= drawScale;
            }
            // The font engine renders glyph bitmaps for small text and fails
            // (taking Qt down with it) on extreme stretch, as a damaged
            // viewport can give; such text, and text too small to read, is
            // filled as outlines instead.
            // Stretch is measured by the singular values of the linear part,
            // so that a shear counts as well as unequal axes.
            const qreal a = toTarget.m11(), b = toTarget.m12(), c = toTarget.m21(), d = toTarget.m22();
            const qreal squares = a * a + b * b + c * c + d * d;
            const qreal det = std::abs(a * d - b * c);
            const qreal root = std::sqrt(std::max<qreal>(0, squares * squares - 4 * det * det));
            const qreal largest = std::sqrt((squares + root) / 2);
            const qreal smallest = largest > 0 ? det / largest : 0;
            const bool ordinary = smallest * em >= 1 && largest <= 4 * smallest;
            if (ordinary) {
                QGlyphRun run;
                run.setRawFont(raw);
                run.setGlyphIndexes(runGlyphs);
                run.setPositions(positions);
                run.setUnderline(fd.underline);
                run.setStrikeOut(fd.strikeOut);
                m_painter.setPen(m_dc.textColor);
                m_painter.drawGlyphRun(QPointF(0, 0), run);
            } else {
                QPainterPath outlines;
                for (qsizetype i = 0; i < runGlyphs.size(); ++i)
                    outlines.addPath(raw.pathForGlyph(runGlyphs[i]).translated(positions[i]));
                const qreal unit = 1 / drawScale;
                const qreal thickness = std::max<qreal>(raw.lineThickness(), em * unit / 20);
                if (fd.underline)
                    outlines.addRect(QRectF(x0 * unit, baseline * unit + raw.underlinePosition(),
                                            total * unit, thickness));
                if (fd.strikeOut)
                    outlines.addRect(
                        QRectF(x0 * unit, (baseline - font->ascent() / 3) * unit, total * unit, thickness));
                m_painter.fillPath(outlines, m_dc.textColor);
            }
        }
    }
    m_painter.restore();

    if (updateCp) {
        if ((m_dc.textAlign & TA_CENTER) == TA_CENTER)
            m_dc.position = reference;
        else if (m_dc.textAlign & TA_RIGHT)
            m_dc.position = reference - QPointF(total, 0);
        else
            m_dc.position = reference + QPointF(total, 0);
    }
}

} // namespace EmfPlayback
