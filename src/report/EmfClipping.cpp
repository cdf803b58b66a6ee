/*
 * Keeps the current clip and applies it to the painter. A clip is the intersection of one integer
 * region, in device units times kRegionScale, and a list of paths in plain device units; hasClip
 * false means that nothing is clipped. The combineClip overloads work out a new pair, setClip
 * stores it and applyClip rebuilds the painter's clip from it. Region and path operations ask the
 * budget first and return nullopt when refused, in which case combineClip leaves the old clip in
 * place.
 */
#include "report/EmfPlayback.h"

// Clip regions and clip paths: reading, combining and applying them.

namespace EmfPlayback
{

// Clamping comes before the conversion to int, so huge coordinates cannot overflow it. QRect's two
// corner points are inclusive, hence the - 1: edges 10 and 14 cover 10..13, a width of 4. A
// rectangle that rounds to no width or height becomes a null QRect.
QRect regionRect(const QRectF &device)
{
    const auto at = [](qreal v) {
        return int(std::lround(std::clamp<qreal>(v, -kRegionReach, kRegionReach) * kRegionScale));
    };
    const QRectF n = device.normalized();
    const int l = at(n.left()), t = at(n.top()), r = at(n.right()), b = at(n.bottom());
    return r > l && b > t ? QRect(QPoint(l, t), QPoint(r - 1, b - 1)) : QRect();
}

// The data are a header of at least 32 bytes, with the rectangle count at offset 8, followed by 16
// bytes per rectangle. nullopt means unreadable or refused; an empty list is a valid region
// without area, and callers must keep the two apart.
std::optional<QList<QRectF>> readRegionRects(const Rec &r, quint64 offset, quint64 length, Budget &budget)
{
    if (length < 32 || !r.has(offset, length))
        return std::nullopt;
    const quint32 headerSize = r.u32(offset);
    const quint32 count = r.u32(offset + 8);
    const quint64 first = offset + std::max<quint32>(32, headerSize);
    // The count is widened before multiplying: 0x10000000 * 16 would wrap to 0 in 32 bits and pass
    // the test. Both limits must hold before reserve() uses the count.
    if (headerSize > length || quint64(count) * 16 > length || first + quint64(count) * 16 > offset + length)
        return std::nullopt;
    if (!budget.work(count))
        return std::nullopt;
    if (count > kMaxRegionRects) {
        budget.fail(QStringLiteral("een gebied van meer dan %1 rechthoeken").arg(kMaxRegionRects));
        return std::nullopt;
    }
    QList<QRectF> rects;
    rects.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const QRectF rect = r.rectL(first + quint64(i) * 16);
        if (rect.width() > 0 && rect.height() > 0)
            rects.append(rect);
    }
    return rects;
}

std::optional<QPainterPath> readRegion(const Rec &r, quint64 offset, quint64 length, Budget &budget)
{
    const auto rects = readRegionRects(r, offset, length, budget);
    if (!rects)
        return std::nullopt;
    QPainterPath path;
    // With the default odd-even rule, the overlap of two rectangles would become a hole.
    path.setFillRule(Qt::WindingFill);
    for (const QRectF &rect : *rects)
        path.addRect(rect);
    return path;
}

// Relies on QRegion listing its rectangles band by band, where those in one band share the same
// top. Tops 0, 0, 10 give two bands with a widest of 2. Testing bands == 0 starts the first band
// even when its top equals the initial 0.
RegionShape shapeOf(const QRegion &region)
{
    RegionShape shape;
    int top = 0;
    qint64 inBand = 0;
    for (const QRect &rect : region) {
        if (shape.bands == 0 || rect.top() != top) {
            ++shape.bands;
            top = rect.top();
            inBand = 0;
        }
        shape.widest = std::max(shape.widest, ++inBand);
    }
    return shape;
}

void Playback::clearClip()
{
    // This differs from an empty clipRegion with hasClip set, which would hide everything.
    m_dc.hasClip = false;
    m_dc.clipRegion = QRegion();
    m_dc.clipPaths.clear();
    applyClip();
}

void Playback::setClip(const QRegion &region, const QList<QPainterPath> &paths)
{
    m_dc.hasClip = true;
    m_dc.clipRegion = region;
    m_dc.clipPaths = paths;
    applyClip();
}

std::optional<QRegion> Playback::regionOp(const QRegion &a, const QRegion &b, quint32 mode)
{
    // The result's bands lie between the edges of both operands' bands, and
    // each of its bands holds at most the rectangles of both: that bounds the
    // result before any work is done, so a crafted pair cannot explode.
    const RegionShape sa = shapeOf(a), sb = shapeOf(b);
    // Two single rectangles give 2 * (1 + 1) * (1 + 1 + 1) = 12.
    const qint64 bound = 2 * (sa.bands + sb.bands) * (sa.widest + sb.widest + 1);
    if (!m_budget.work(a.rectCount() + b.rectCount() + bound))
        return std::nullopt;
    if (bound > kMaxRegionOpBound) {
        m_budget.fail(QStringLiteral("een knipgebied van meer dan %1 rechthoeken").arg(kMaxRegionRects));
        return std::nullopt;
    }
    QRegion result;
    switch (mode) {
    case RGN_AND:
        result = a.intersected(b);
        break;
    case RGN_OR:
        result = a.united(b);
        break;
    case RGN_XOR:
        result = a.xored(b);
        break;
    case RGN_DIFF:
        result = a.subtracted(b);
        break;
    // Any other mode acts as a copy and returns the second operand.
    default:
        result = b;
        break;
    }
    if (result.rectCount() > kMaxRegionRects) {
        m_budget.fail(QStringLiteral("een knipgebied van meer dan %1 rechthoeken").arg(kMaxRegionRects));
        return std::nullopt;
    }
    return result;
}

// Works on the half-open range from..to. Five rectangles split into 0..2 and 2..5, which keeps the
// operands similar in size and the recursion shallow. A refusal in either half ends the whole
// union.
std::optional<QRegion> Playback::regionOfRects(const QList<QRect> &rects, qsizetype from, qsizetype to)
{
    // Rectangles in any order and overlap, united pairwise like a merge sort.
    if (to - from == 0)
        return QRegion();
    if (to - from == 1)
        return QRegion(rects.at(from));
    const qsizetype middle = from + (to - from) / 2;
    const auto left = regionOfRects(rects, from, middle);
    if (!left)
        return std::nullopt;
    const auto right = regionOfRects(rects, middle, to);
    if (!right)
        return std::nullopt;
    return regionOp(*left, *right, RGN_OR);
}

std::optional<QPainterPath> Playback::pathOp(const QPainterPath &a, const QPainterPath &b, quint32 mode)
{
    // Crossing edges make path operations grow with about the cube of the
    // edges; report pages never ask for them, so they are kept small.
    const qint64 n = qint64(a.elementCount()) + b.elementCount();
    // The charge grows steeply: 40 elements together cost 40 * 40 * 40 / 16 = 4000 units.
    if (!m_budget.work(n * n * n / 16))
        return std::nullopt;
    if (a.elementCount() > kMaxPathOpElements || b.elementCount() > kMaxPathOpElements) {
        m_budget.fail(QStringLiteral("een knippad van meer dan %1 punten").arg(kMaxPathOpElements));
        return std::nullopt;
    }
    switch (mode) {
    case RGN_AND:
        return a.intersected(b);
    case RGN_OR:
        return a.united(b);
    case RGN_XOR:
        // QPainterPath has no exclusive-or, so it is built from the two one-sided differences.
        return a.subtracted(b).united(b.subtracted(a));
    case RGN_DIFF:
        return a.subtracted(b);
    default:
        return b;
    }
}

// Flattens region and paths into a single path in device units, for modes that cannot keep them
// apart. Without a clip it returns a square spanning the whole coordinate reach, so that
// subtracting from it still works.
std::optional<QPainterPath> Playback::clipAsOnePath()
{
    QPainterPath current;
    if (!m_dc.hasClip) {
        current.addRect(QRectF(-kRegionReach, -kRegionReach, 2 * kRegionReach, 2 * kRegionReach));
        return current;
    }
    QPainterPath region;
    region.addRegion(m_dc.clipRegion);
    current = QTransform::fromScale(1.0 / kRegionScale, 1.0 / kRegionScale).map(region);
    for (const QPainterPath &path : std::as_const(m_dc.clipPaths)) {
        const auto both = pathOp(current, path, RGN_AND);
        if (!both)
            return std::nullopt;
        current = *both;
    }
    return current;
}

void Playback::combineClip(const QRegion &device, quint32 mode)
{
    if (mode == RGN_OR && !m_dc.hasClip)
        return; // adding to "everything" changes nothing
    if (mode == RGN_COPY) {
        setClip(device, {});
        return;
    }
    if (mode != RGN_AND && mode != RGN_OR && mode != RGN_XOR && mode != RGN_DIFF)
        return;
    // An intersection can be done on the region alone, as the paths still cut the result
    // afterwards. The other modes would give a wrong area if the paths were left out, so they go
    // to the path overload.
    if (m_dc.hasClip && !m_dc.clipPaths.isEmpty() && mode != RGN_AND) {
        QPainterPath path;
        path.addRegion(device);
        combineClip(QTransform::fromScale(1.0 / kRegionScale, 1.0 / kRegionScale).map(path), mode);
        return;
    }
    // Without a clip the operation starts from everything(), so RGN_DIFF yields all but the given
    // region.
    if (const auto result = regionOp(m_dc.hasClip ? m_dc.clipRegion : everything(), device, mode))
        setClip(*result, m_dc.clipPaths);
}

void Playback::combineClip(const QPainterPath &device, quint32 mode)
{
    if (!m_budget.work(device.elementCount()))
        return;
    switch (mode) {
    case RGN_COPY:
        // everything() stands for no restriction by region; applyClip recognises it and skips the
        // region step.
        setClip(everything(), {device});
        return;
    case RGN_AND:
        // The painter intersects path after path itself: no path operation.
        setClip(m_dc.hasClip ? m_dc.clipRegion : everything(), m_dc.clipPaths + QList<QPainterPath>{device});
        return;
    case RGN_OR:
        if (!m_dc.hasClip)
            return;
        break;
    case RGN_XOR:
    case RGN_DIFF:
        break;
    default:
        return;
    }
    const auto current = clipAsOnePath();
    if (!current)
        return;
    // The flattened path already contains the old region and paths, so it replaces both.
    if (const auto result = pathOp(*current, device, mode))
        setClip(everything(), {*result});
}

// Needs a save level opened beforehand, since restore() comes first. That call also brings back
// the saved pen, brush and transform, so drawing code must set its own state after a clip change.
void Playback::applyClip()
{
    // The clip lives in its own save level: going back to the caller's state
    // and intersecting again lets a clip grow as well as shrink.
    m_painter.restore();
    m_painter.save();
    if (!m_dc.hasClip || !finite(m_deviceToTarget) || !m_budget.work(clipCost()))
        return;
    if (m_dc.clipRegion != everything()) {
        // The painter reads a clip in the transform current at that moment. The region is
        // therefore scaled down to device units first and then mapped to the target, while the
        // paths below need only the second step.
        m_painter.setTransform(QTransform::fromScale(1.0 / kRegionScale, 1.0 / kRegionScale) *
                               m_deviceToTarget);
        m_painter.setClipRegion(m_dc.clipRegion, Qt::IntersectClip);
    }
    m_painter.setTransform(m_deviceToTarget);
    for (const QPainterPath &path : std::as_const(m_dc.clipPaths))
        m_painter.setClipPath(path, Qt::IntersectClip);
}

} // namespace EmfPlayback
