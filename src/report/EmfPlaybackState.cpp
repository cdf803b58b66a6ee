/*
 * Turns the device context's state into the transforms, pens and brushes that Qt draws with, and
 * keeps the numbered objects a picture creates and selects. Creating an object fills a slot of
 * m_objects; selecting one copies it, or a stock object built on the spot, into m_dc. The page
 * transform, pen and brush are worked out from m_dc on each call, so a change of state needs no
 * cache to be refreshed.
 */
#include "report/EmfPlayback.h"

// Transforms, pens, brushes and the object table of the device context.

namespace EmfPlayback
{

// Gives logical to reference-device pixels without the world transform, which logicalToDevice puts
// in front. The metric, English and twips modes have y pointing up, hence the negative sy.
QTransform Playback::pageTransform() const
{
    const Dc &dc = m_dc;
    qreal sx = 1, sy = 1;
    switch (dc.mapMode) {
    case MM_TEXT:
        break;
    case MM_LOMETRIC:
        sx = m_devicePerMm * 0.1;
        sy = -sx;
        break;
    case MM_HIMETRIC:
        sx = m_devicePerMm * 0.01;
        sy = -sx;
        break;
    case MM_LOENGLISH:
        sx = m_devicePerMm * 0.254;
        sy = -sx;
        break;
    case MM_HIENGLISH:
        sx = m_devicePerMm * 0.0254;
        sy = -sx;
        break;
    case MM_TWIPS:
        // A twip is 1/1440 inch: at 4 pixels per millimetre, 1440 units become 101.6 pixels.
        sx = m_devicePerMm * 25.4 / 1440.0;
        sy = -sx;
        break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        // A zero window extent is not caught here; the infinite or NaN scale makes useLogical
        // refuse to draw.
        sx = dc.viewportExt.x() / dc.windowExt.x();
        sy = dc.viewportExt.y() / dc.windowExt.y();
        if (dc.mapMode == MM_ISOTROPIC) {
            // Both axes take the smaller scale and keep their own sign: 2 and -0.5 become 0.5 and
            // -0.5.
            const qreal s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
        break;
    default:
        break;
    }
    // The offset puts the window origin on the viewport origin: with scale 2, window origin 10 and
    // viewport origin 100 it is 80, and x = 10 lands on 100.
    return QTransform(sx, 0, 0, sy, dc.viewportOrg.x() - dc.windowOrg.x() * sx,
                      dc.viewportOrg.y() - dc.windowOrg.y() * sy);
}

// widthScale applies to geometric widths only; a cosmetic pen ignores it.
QPen Playback::makePen(qreal widthScale) const
{
    const PenData &p = m_dc.pen;
    const quint32 style = p.style & PS_STYLE_MASK;
    if (style == PS_NULL)
        return QPen(Qt::NoPen);
    QPen pen(p.color);
    if (p.cosmetic || p.width <= 0) {
        // Width 0 stays one pixel wide in Qt whatever the transform.
        pen.setWidthF(0);
        pen.setCosmetic(true);
    } else {
        pen.setWidthF(p.width * widthScale);
    }
    switch (style) {
    case PS_DASH:
        pen.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
    case PS_ALTERNATE:
        pen.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        pen.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    case PS_USERSTYLE:
        // Qt wants dash patterns in pairs of dash and gap; any other list leaves the line solid.
        if (p.dashes.size() >= 2 && p.dashes.size() % 2 == 0)
            pen.setDashPattern(p.dashes);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    switch (p.style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
        pen.setCapStyle(Qt::SquareCap);
        break;
    case PS_ENDCAP_FLAT:
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        pen.setCapStyle(Qt::RoundCap);
        break;
    }
    switch (p.style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case PS_JOIN_MITER:
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(10);
        break;
    default:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    }
    return pen;
}

QBrush Playback::makeBrush(const BrushData &b) const
{
    switch (b.style) {
    case BS_NULL:
        return QBrush(Qt::NoBrush);
    case BS_HATCHED: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // Hatch numbers index the table directly, so its order matters; 6 and up fill solid.
        return QBrush(b.color, b.hatch < 6 ? hatches[b.hatch] : Qt::SolidPattern);
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case 6: // BS_DIBPATTERNPT
        if (!b.pattern.isNull())
            return QBrush(b.pattern);
        return QBrush(b.color);
    default:
        return QBrush(b.color);
    }
}

// The pointer goes into the vector and is invalid once a later call grows it, so use it at once.
// Index 0 is never a valid object, and 65535 is the highest accepted.
std::optional<GdiObject> *Playback::slot(quint32 index, bool grow)
{
    if (index == 0 || index >= quint32(kMaxHandles))
        return nullptr;
    if (index >= m_objects.size()) {
        if (!grow)
            return nullptr;
        // The constructor reserves at most 1024 slots, so higher handles are made room for here.
        m_objects.resize(index + 1);
    }
    return &m_objects[index];
}

void Playback::createObject(quint32 index, GdiObject object)
{
    // A handle already in use is overwritten; one out of range is dropped.
    if (auto *s = slot(index, true))
        *s = std::move(object);
}

GdiObject Playback::stockObject(quint32 n)
{
    GdiObject o;
    switch (n) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case DC_BRUSH: {
        static const int greys[] = {255, 192, 128, 64, 0};
        o.kind = GdiObject::Brush;
        // The first five stock brushes are numbered 0 to 4 and index the table; DC_BRUSH lies
        // outside it and needs its own value.
        const int g = n == DC_BRUSH ? 255 : greys[n];
        o.brush.color = QColor(g, g, g);
        break;
    }
    case NULL_BRUSH:
        o.kind = GdiObject::Brush;
        o.brush.style = BS_NULL;
        break;
    case WHITE_PEN:
    case BLACK_PEN:
    case DC_PEN:
        o.kind = GdiObject::Pen;
        o.pen.color = n == WHITE_PEN ? Qt::white : Qt::black;
        break;
    case NULL_PEN:
        o.kind = GdiObject::Pen;
        o.pen.style = PS_NULL;
        break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        o.kind = GdiObject::Font;
        o.font.face = QStringLiteral("Courier New");
        break;
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT:
        o.kind = GdiObject::Font;
        o.font.face = QStringLiteral("Arial");
        break;
    default:
        break;
    }
    return o;
}

void Playback::selectObject(quint32 index)
{
    GdiObject object;
    // The top bit marks a stock object: 0x80000007 selects number 7, the black pen.
    if (index & STOCK_OBJECT) {
        object = stockObject(index & ~STOCK_OBJECT);
    } else {
        auto *s = slot(index, false);
        if (!s || !*s)
            return; // a select of a missing handle is ignored
        // A copy, so replacing the slot later leaves the selected object as it was.
        object = **s;
    }
    switch (object.kind) {
    case GdiObject::Pen:
        m_dc.pen = object.pen;
        break;
    case GdiObject::Brush:
        m_dc.brush = object.brush;
        break;
    case GdiObject::Font:
        m_dc.font = object.font;
        break;
    case GdiObject::Other:
        break;
    }
}

} // namespace EmfPlayback
