/*
 * Plays one record at a time: play() switches on the record type and either changes the playback
 * state or draws. State records write to m_dc, the object table, the saved states or the clip, and
 * later drawing records read these through helpers such as brush(), makePen() and
 * logicalToDevice(), so records must be played in file order. Between BEGINPATH and ENDPATH shapes
 * are collected in m_path, in device coordinates, and a later record fills, strokes or clips with
 * it. Only EMR_EOF returns false; a record that is too short or of an unknown type is passed over
 * and play() still returns true, so one damaged record does not end the page.
 */
#include "report/EmfPlayback.h"

#include <climits>
#include <limits>

// The walk over the records: each record type to its handler.

namespace EmfPlayback
{

bool Playback::play(const Rec &r)
{
    switch (r.type) {
    case EMR_EOF:
        return false;
    case EMR_HEADER:
        break;

    // --- objects
    case EMR_CREATEPEN: {
        if (r.size < 28)
            break;
        GdiObject o;
        o.kind = GdiObject::Pen;
        // The record stores the width as a point, of which only x (offset 16) counts; that is why
        // the colour follows at 24 and not at 20.
        o.pen.style = r.u32(12);
        o.pen.width = r.i32(16);
        o.pen.cosmetic = o.pen.width <= 0;
        o.pen.color = colorFromRef(r.u32(24));
        createObject(r.u32(8), o);
        break;
    }
    case EMR_EXTCREATEPEN: {
        if (r.size < 52)
            break;
        GdiObject o;
        o.kind = GdiObject::Pen;
        o.pen.style = r.u32(28);
        o.pen.width = r.u32(32);
        o.pen.cosmetic = !(o.pen.style & PS_GEOMETRIC);
        const quint32 brushStyle = r.u32(36);
        o.pen.color = colorFromRef(r.u32(40));
        // A null brush makes the pen invisible. Only the style bits are replaced, so the flags for
        // type, caps and joins stay as they were.
        if (brushStyle == BS_NULL)
            o.pen.style = (o.pen.style & ~PS_STYLE_MASK) | PS_NULL;
        const quint32 entries = r.u32(48);
        // The product is taken in 64 bits so that a huge count cannot wrap and pass the test. If
        // any condition fails, the pen is still created, without dashes.
        if ((o.pen.style & PS_STYLE_MASK) == PS_USERSTYLE && entries <= 32 &&
            r.has(52, quint64(entries) * 4)) {
            // Qt measures dashes in pen widths, the record in units: an entry of 12 on a geometric
            // pen of width 4 becomes 3. Cosmetic pens divide by 1, and the lower bound of 0.01
            // keeps a zero entry from giving a dash of no length.
            const qreal w = std::max<qreal>(1, o.pen.cosmetic ? 1 : o.pen.width);
            for (quint32 i = 0; i < entries; ++i)
                o.pen.dashes.append(std::max<qreal>(0.01, r.u32(52 + i * 4) / w));
        }
        createObject(r.u32(8), o);
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        if (r.size < 24)
            break;
        GdiObject o;
        o.kind = GdiObject::Brush;
        o.brush.style = r.u32(12);
        o.brush.color = colorFromRef(r.u32(16));
        o.brush.hatch = r.u32(20);
        createObject(r.u32(8), o);
        break;
    }
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: {
        if (r.size < 32)
            break;
        GdiObject o;
        o.kind = GdiObject::Brush;
        o.brush.style = BS_DIBPATTERN;
        o.brush.color = Qt::black;
        // The record holds the colour usage first (12), then offset and size of the bitmap header
        // (16, 20) and of the bits (24, 28); the call takes the usage last.
        o.brush.pattern = decodeDib(r, r.u32(16), r.u32(20), r.u32(24), r.u32(28), r.u32(12), m_budget);
        createObject(r.u32(8), o);
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        // LogFont is 92 bytes; the longer forms only add to it.
        if (r.size < 12 + 28)
            break;
        GdiObject o;
        o.kind = GdiObject::Font;
        // The LogFont starts at 12, so its fields sit at 12 plus their own offset: weight at 16
        // gives 28, the face name at 28 gives 40. Width (16) and orientation (24) are not read.
        o.font.height = r.i32(12);
        o.font.escapement = r.i32(20);
        o.font.weight = r.i32(28);
        o.font.italic = r.u8(32);
        o.font.underline = r.u8(33);
        o.font.strikeOut = r.u8(34);
        QString face;
        // The name ends at a zero, after 32 characters or where the record stops, whichever comes
        // first, so a shortened record still yields the part of the name it holds.
        for (quint64 i = 0; i < 32 && r.has(40 + i * 2, 2); ++i) {
            const quint16 c = r.u16(40 + i * 2);
            if (!c)
                break;
            face.append(QChar(c));
        }
        // A blank name leaves the face that FontData starts with.
        if (!face.trimmed().isEmpty())
            o.font.face = face;
        // The lowest qint32 has no positive counterpart. Height 0 makes drawText() choose a 12
        // point size instead of an em of 2147483648 units.
        if (o.font.height == std::numeric_limits<qint32>::min())
            o.font.height = 0;
        createObject(r.u32(8), o);
        break;
    }
    case EMR_CREATEPALETTE:
    case EMR_CREATECOLORSPACE:
    case EMR_CREATECOLORSPACEW:
        // Nothing of the content is kept, but the handle is still registered with a default
        // GdiObject, because later records may select or delete it by number.
        if (r.size >= 12)
            createObject(r.u32(8), GdiObject{});
        break;
    case EMR_SELECTOBJECT:
        if (r.size >= 12)
            selectObject(r.u32(8));
        break;
    case EMR_DELETEOBJECT:
        if (r.size >= 12) {
            // Passing false asks only for an existing slot. reset() empties the entry but leaves
            // the slot in place, so users of slot() must test the optional as well as the pointer,
            // as FILLRGN does.
            if (auto *s = slot(r.u32(8), false))
                s->reset();
        }
        break;

    // --- state
    case EMR_SETMAPMODE:
        if (r.size >= 12) {
            const quint32 mode = r.u32(8);
            // A mode outside the known range is dropped and the previous one stays in force.
            if (mode >= MM_TEXT && mode <= MM_ANISOTROPIC)
                m_dc.mapMode = mode;
        }
        break;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETVIEWPORTEXTEX: {
        // A zero extent would divide by zero; Windows refuses it as well.
        const qint32 cx = r.i32(8), cy = r.i32(12);
        if (r.size < 16 || cx == 0 || cy == 0)
            break;
        (r.type == EMR_SETWINDOWEXTEX ? m_dc.windowExt : m_dc.viewportExt) = QPointF(cx, cy);
        break;
    }
    case EMR_SETWINDOWORGEX:
        if (r.size >= 16)
            m_dc.windowOrg = r.pointL(8);
        break;
    case EMR_SETVIEWPORTORGEX:
        if (r.size >= 16)
            m_dc.viewportOrg = r.pointL(8);
        break;
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
        if (r.size < 24)
            break;
        const qint32 xNum = r.i32(8), xDen = r.i32(12), yNum = r.i32(16), yDen = r.i32(20);
        if (!xNum || !xDen || !yNum || !yDen)
            break;
        QPointF &ext = r.type == EMR_SCALEWINDOWEXTEX ? m_dc.windowExt : m_dc.viewportExt;
        // The extents are floating point, so nothing is truncated: 100 scaled by 1/3 is 33.33, and
        // scaling by 3/1 later brings back 100.
        ext = QPointF(ext.x() * xNum / xDen, ext.y() * yNum / yDen);
        // Repeated scaling down can underflow to zero. Both axes then go to 1, which keeps the
        // rule that an extent is never zero as a divisor.
        if (ext.x() == 0 || ext.y() == 0)
            ext = QPointF(1, 1);
        break;
    }
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: {
        if (r.size < 32)
            break;
        const QTransform x(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28));
        // SETWORLDTRANSFORM carries no mode field and is handled as MWT_SET.
        const quint32 mode = r.type == EMR_SETWORLDTRANSFORM ? 4 : r.u32(32);
        // Identity is handled before the matrix is tested, since the matrix in the record has no
        // meaning in this mode and may hold anything.
        if (mode == 1) { // MWT_IDENTITY
            m_dc.world = QTransform();
            break;
        }
        // Windows refuses a singular transform; so do we, or nothing after it would show.
        if (!finite(x) || !x.isInvertible())
            break;
        // Qt applies the left factor first. With x doubling and world moving by 10, the point 3
        // goes to 6 and then 16 under LEFTMULTIPLY, but to 13 and then 26 under RIGHTMULTIPLY.
        switch (mode) {
        case 2: // MWT_LEFTMULTIPLY
            m_dc.world = x * m_dc.world;
            break;
        case 3: // MWT_RIGHTMULTIPLY
            m_dc.world = m_dc.world * x;
            break;
        case 4: // MWT_SET
            m_dc.world = x;
            break;
        default:
            break;
        }
        break;
    }
    case EMR_SETBKMODE:
        if (r.size >= 12)
            m_dc.bkMode = r.u32(8) == TRANSPARENT ? TRANSPARENT : OPAQUE;
        break;
    case EMR_SETTEXTCOLOR:
        if (r.size >= 12)
            m_dc.textColor = colorFromRef(r.u32(8));
        break;
    case EMR_SETBKCOLOR:
        if (r.size >= 12)
            m_dc.bkColor = colorFromRef(r.u32(8));
        break;
    case EMR_SETTEXTALIGN:
        if (r.size >= 12)
            m_dc.textAlign = r.u32(8);
        break;
    case EMR_SETPOLYFILLMODE:
        if (r.size >= 12)
            m_dc.polyFillMode = r.u32(8);
        break;
    case EMR_SETARCDIRECTION:
        if (r.size >= 12)
            m_dc.clockwiseArcs = r.u32(8) == 2; // AD_CLOCKWISE
        break;
    case EMR_MOVETOEX:
        if (r.size >= 16) {
            m_dc.position = r.pointL(8);
            // m_path holds device coordinates, so the point is mapped with the transform in force
            // now. Marking the figure open stops addToPathFromPosition() from starting it a second
            // time.
            if (m_inPath) {
                m_path.moveTo(toDevice(m_dc.position));
                m_pathFigureOpen = true;
            }
        }
        break;
    case EMR_SAVEDC:
        // At the limit further saves are dropped, so a long run of SAVEDC records cannot grow the
        // list without end.
        if (m_saved.size() < kMaxSavedStates)
            m_saved.append(m_dc);
        break;
    case EMR_RESTOREDC: {
        if (r.size < 12)
            break;
        // Negative numbers count back from the latest save, positive ones from the first, starting
        // at 1. With three saved states, -1 gives keep = 2 and 1 gives keep = 0. Zero, or a number
        // beyond the list, restores nothing. The negation is done in 64 bits because the lowest
        // qint32 cannot be negated in 32.
        const qint32 n = r.i32(8);
        qsizetype keep = -1;
        if (n < 0 && qint64(-qint64(n)) <= m_saved.size())
            keep = m_saved.size() + n;
        else if (n > 0 && n <= m_saved.size())
            keep = n - 1;
        if (keep < 0)
            break;
        // Copy before resizing, since resize(keep) removes the restored state along with all later
        // ones. The path and m_inPath are not part of m_dc and stay as they are.
        m_dc = m_saved[keep];
        m_saved.resize(keep);
        // The painter has its own clip, which has to be set again from the restored m_dc.
        applyClip();
        break;
    }

    // --- clipping
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT:
        if (r.size >= 24) {
            const QRectF rect = r.rectL(8);
            const quint32 mode = r.type == EMR_INTERSECTCLIPRECT ? RGN_AND : RGN_DIFF;
            // Up to TxScale the mapped rectangle keeps its sides parallel to the axes and can go
            // in as a region; a rotation or shear needs the path form.
            const QTransform toDeviceNow = logicalToDevice();
            if (!(rect.width() > 0 && rect.height() > 0))
                combineClip(QRegion(), mode);
            else if (toDeviceNow.type() <= QTransform::TxScale)
                combineClip(QRegion(regionRect(toDeviceNow.mapRect(rect))), mode);
            else // turned or sheared: no longer a rectangle on the device
                combineClip(deviceRect(rect), mode);
        }
        break;
    case EMR_OFFSETCLIPRGN:
        if (r.size >= 16 && m_dc.hasClip) {
            // Subtracting the mapped origin removes the translation and leaves only the scaled
            // distance: at scale 2 with an origin of 100, an offset of 5 maps to 110 - 100 = 10.
            const QPointF offset = toDevice(r.pointL(8)) - toDevice(QPointF(0, 0));
            // The limit is tested before the conversion to int below, which would be undefined for
            // values that do not fit.
            if (std::abs(offset.x()) < kRegionReach && std::abs(offset.y()) < kRegionReach) {
                // clipRegion counts in steps of 1/kRegionScale device units, clipPaths in plain
                // device units, so the region moves by the scaled and rounded offset and the paths
                // by the offset itself.
                const QRegion moved = m_dc.clipRegion.translated(int(std::lround(offset.x() * kRegionScale)),
                                                                 int(std::lround(offset.y() * kRegionScale)));
                QList<QPainterPath> paths;
                for (const QPainterPath &path : std::as_const(m_dc.clipPaths))
                    paths.append(path.translated(offset));
                // Cutting the moved region to everything() keeps its coordinates bounded however
                // many offsets follow. If that gives no result, the old clip stays.
                if (const auto kept = regionOp(everything(), moved, RGN_AND))
                    setClip(*kept, paths);
            }
        }
        break;
    case EMR_EXTSELECTCLIPRGN: {
        if (r.size < 16)
            break;
        const quint32 cb = r.u32(8), mode = r.u32(12);
        // A copy without region data means no clip at all, which is different from a clip to an
        // empty region.
        if (mode == RGN_COPY && cb == 0) {
            clearClip();
            break;
        }
        if (const auto rects = readRegionRects(r, 16, cb, m_budget)) {
            QList<QRect> scaled;
            scaled.reserve(rects->size());
            // These rectangles are already in device units, so unlike those of INTERSECTCLIPRECT
            // they do not pass through logicalToDevice(). Those that come out empty on the region
            // grid are left out.
            for (const QRectF &rect : *rects)
                if (const QRect at = regionRect(rect); !at.isEmpty())
                    scaled.append(at);
            if (const auto region = regionOfRects(scaled, 0, scaled.size()))
                combineClip(*region, mode);
        }
        break;
    }
    case EMR_SELECTCLIPPATH:
        if (r.size >= 12) {
            // The path is used up by this: it is emptied and the bracket closed, so a following
            // FILLPATH has nothing left to paint.
            combineClip(m_path, r.u32(8));
            m_path = QPainterPath();
            m_inPath = false;
        }
        break;

    // --- paths
    case EMR_BEGINPATH:
        // A path not yet used is discarded here. With no figure open, the first continuation
        // starts at the current position.
        m_inPath = true;
        m_path = QPainterPath();
        m_path.setFillRule(fillRule());
        m_pathFigureOpen = false;
        break;
    case EMR_ENDPATH:
        // Only the collecting stops. m_path stays for the record that fills, strokes or clips with
        // it.
        m_inPath = false;
        break;
    case EMR_CLOSEFIGURE:
        m_path.closeSubpath();
        m_pathFigureOpen = false;
        break;
    case EMR_ABORTPATH:
        m_inPath = false;
        m_path = QPainterPath();
        break;
    case EMR_FLATTENPATH:
    case EMR_WIDENPATH:
        break;
    case EMR_FILLPATH:
    case EMR_STROKEPATH:
    case EMR_STROKEANDFILLPATH:
        // An open bracket prevents the painting, but the path is emptied below in either case.
        if (!m_inPath && finite(m_deviceToTarget)) {
            // The fill mode may have changed since BEGINPATH, so the rule is set again just before
            // painting.
            m_path.setFillRule(fillRule());
            // The path was mapped to the device while it was collected, so only the step to the
            // target remains. Pen widths are still logical, hence the scale passed to makePen().
            m_painter.setTransform(m_deviceToTarget);
            m_painter.setPen(r.type == EMR_FILLPATH ? QPen(Qt::NoPen) : makePen(logicalScale()));
            m_painter.setBrush(r.type == EMR_STROKEPATH ? QBrush(Qt::NoBrush) : brush());
            if (paints(m_path.boundingRect()))
                m_painter.drawPath(m_path);
        }
        m_path = QPainterPath();
        break;

    // --- drawing
    case EMR_SETPIXELV:
        if (r.size >= 20 && finite(m_deviceToTarget)) {
            m_painter.setTransform(m_deviceToTarget);
            // The position is mapped to the device first and the square is one device unit wide,
            // so a pixel does not grow with the logical scale.
            m_painter.fillRect(QRectF(toDevice(r.pointL(8)), QSizeF(1, 1)), colorFromRef(r.u32(16)));
        }
        break;
    case EMR_LINETO:
        if (r.size >= 16)
            lineToLogical(r.pointL(8));
        break;
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
    case EMR_ROUNDRECT:
        if (r.size >= 24) {
            // The corners may come in any order; normalized() makes width and height positive.
            const QRectF box = r.rectL(8).normalized();
            QPainterPath path;
            if (r.type == EMR_RECTANGLE)
                path.addRect(box);
            else if (r.type == EMR_ELLIPSE)
                path.addEllipse(box);
            else
                path.addRoundedRect(box, std::abs(r.i32(24)) / 2.0, std::abs(r.i32(28)) / 2.0);
            drawShape(path, true, true);
        }
        break;
    case EMR_ARC:
    case EMR_ARCTO:
    case EMR_CHORD:
    case EMR_PIE:
        drawArc(r);
        break;
    case EMR_ANGLEARC:
        drawAngleArc(r);
        break;
    case EMR_POLYGON:
    case EMR_POLYGON16:
        // The flags after the record are sixteen, closed, fill, continues and bezier, in that
        // order.
        drawPolyRecord(r, r.type == EMR_POLYGON16, true, true, false, false);
        break;
    case EMR_POLYLINE:
    case EMR_POLYLINE16:
        drawPolyRecord(r, r.type == EMR_POLYLINE16, false, false, false, false);
        break;
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16:
        drawPolyRecord(r, r.type == EMR_POLYBEZIER16, false, false, false, true);
        break;
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16:
        drawPolyRecord(r, r.type == EMR_POLYLINETO16, false, false, true, false);
        break;
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16:
        drawPolyRecord(r, r.type == EMR_POLYBEZIERTO16, false, false, true, true);
        break;
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16:
        drawPolyPolyRecord(r, r.type == EMR_POLYPOLYGON16, true);
        break;
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYLINE16:
        drawPolyPolyRecord(r, r.type == EMR_POLYPOLYLINE16, false);
        break;
    case EMR_POLYDRAW:
    case EMR_POLYDRAW16:
        drawPolyDraw(r, r.type == EMR_POLYDRAW16);
        break;
    case EMR_FILLRGN:
        if (r.size >= 32) {
            const quint32 cb = r.u32(24);
            // A handle with the STOCK_OBJECT bit names a predefined object and not an entry of the
            // table, so slot() must not be asked for it.
            std::optional<GdiObject> *s = (r.u32(28) & STOCK_OBJECT) ? nullptr : slot(r.u32(28), false);
            // The current brush is the fallback when the handle is empty or belongs to something
            // other than a brush.
            BrushData b = m_dc.brush;
            if (r.u32(28) & STOCK_OBJECT)
                b = stockObject(r.u32(28) & ~STOCK_OBJECT).brush;
            else if (s && *s && (*s)->kind == GdiObject::Brush)
                b = (*s)->brush;
            // The region is read first, so the painter is left untouched if that fails. Its
            // coordinates are logical here, while those of EXTSELECTCLIPRGN are device units.
            if (const auto region = readRegion(r, 32, cb, m_budget); region && useLogical())
                if (paints(region->boundingRect()))
                    m_painter.fillPath(*region, makeBrush(b));
        }
        break;
    case EMR_PAINTRGN:
        if (r.size >= 28) {
            if (const auto region = readRegion(r, 28, r.u32(24), m_budget); region && useLogical())
                if (paints(region->boundingRect()))
                    m_painter.fillPath(*region, brush());
        }
        break;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        // Bounds (16), graphics mode, x scale, y scale, EmrText
        drawText(r, 36, r.type == EMR_EXTTEXTOUTW);
        break;
    case EMR_POLYTEXTOUTA:
    case EMR_POLYTEXTOUTW: {
        const quint32 count = r.u32(36);
        // Each EmrText takes 40 bytes, rectangle included, so the second one starts at 80. The
        // last argument of drawText() says that the rectangle is there whatever the options claim.
        if (!r.has(40, quint64(count) * 40))
            break;
        for (quint32 i = 0; i < count; ++i)
            drawText(r, 40 + quint64(i) * 40, r.type == EMR_POLYTEXTOUTW, true);
        break;
    }
    case EMR_STRETCHDIBITS:
        stretchDiBits(r);
        break;
    case EMR_SETDIBITSTODEVICE:
        setDiBitsToDevice(r);
        break;
    case EMR_BITBLT:
        bitBlt(r, false);
        break;
    case EMR_STRETCHBLT:
        bitBlt(r, true);
        break;

    // Recognised and deliberately not drawn: raster modes and palettes have
    // no meaning on a vector painter, comments carry EMF+ blocks whose GDI
    // twins follow, and the rest never occurs on a report page.
    case EMR_COMMENT:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETMITERLIMIT:
    case EMR_SETBRUSHORGEX:
    case EMR_SETICMMODE:
    case EMR_SETMAPPERFLAGS:
    case EMR_SETLAYOUT:
    case EMR_SETMETARGN:
    case EMR_SETCOLORADJUSTMENT:
    case EMR_SELECTPALETTE:
    case EMR_SETPALETTEENTRIES:
    case EMR_RESIZEPALETTE:
    case EMR_REALIZEPALETTE:
    case EMR_SETCOLORSPACE:
    case EMR_DELETECOLORSPACE:
    case EMR_EXTFLOODFILL:
    case EMR_FRAMERGN:
    case EMR_INVERTRGN:
    case EMR_MASKBLT:
    case EMR_PLGBLT:
    default:
        break;
    }
    return true;
}

} // namespace EmfPlayback
